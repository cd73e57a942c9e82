// The numbered lists of the program (split fields, trail, back-stack, menu entries, answers...)
// count from 1, as their rules do. OneBased holds positions 0 to Last and is indexed with the
// program's own int counters; position 0 is there and unused, or the back-stack's empty Action.
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace coursh {

template <typename T, int Last>
class OneBased {
 public:
  using Items = std::array<T, static_cast<std::size_t>(Last) + 1>;

  T& operator[](int position) { return items_[index(position)]; }
  const T& operator[](int position) const { return items_[index(position)]; }

  // Every position, 0 included, for loops that clear or compare the whole list.
  auto begin() { return items_.begin(); }
  auto end() { return items_.end(); }
  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }
  bool operator==(const OneBased&) const = default;

 private:
  static std::size_t index(int position) {
    assert(position >= 0 && position <= Last);
    return static_cast<std::size_t>(position);
  }

  Items items_{};
};

}  // namespace coursh
