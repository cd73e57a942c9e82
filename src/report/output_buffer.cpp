// The output buffer: the put area is the whole buffer; when it is full, or on a flush, its bytes
// go to the target in one write.
#include "report/output_buffer.h"

namespace coursh {

OutputBuffer::OutputBuffer(std::ostream& target, std::size_t size)
    : target_(target), buffer_(size) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

OutputBuffer::~OutputBuffer() { sync(); }

OutputBuffer::int_type OutputBuffer::overflow(int_type c) {
  if (!writeOut()) return traits_type::eof();
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int OutputBuffer::sync() {
  if (!writeOut()) return -1;
  return target_.flush() ? 0 : -1;
}

bool OutputBuffer::writeOut() {
  std::streamsize gathered = pptr() - pbase();
  if (gathered > 0) target_.write(pbase(), gathered);
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return static_cast<bool>(target_);
}

}  // namespace coursh
