#pragma once
// The names of an enum's values, for scene files, scenarios and logs. Specialise beside the enum:
//
//   template <> struct EnumNames<Ease> { static constexpr std::array names{"linear", ...}; };
//
// Values are 0, 1, ... in that order; the one table serves parsing and writing alike.
namespace engine {

template <class E>
struct EnumNames;

}  // namespace engine
