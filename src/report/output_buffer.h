// The report's output gathered in large pieces before it reaches the stream it is for, so that a
// report of millions of lines costs one write a piece rather than one a value.
#pragma once

#include <cstddef>
#include <ostream>
#include <streambuf>
#include <vector>

namespace coursh {

class OutputBuffer : public std::streambuf {
 public:
  explicit OutputBuffer(std::ostream& target, std::size_t size = std::size_t{1} << 16);
  ~OutputBuffer() override;
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

 protected:
  int_type overflow(int_type c) override;
  // Writes out what is gathered and flushes the stream it is for.
  int sync() override;

 private:
  bool writeOut();

  std::ostream& target_;
  std::vector<char> buffer_;
};

}  // namespace coursh
