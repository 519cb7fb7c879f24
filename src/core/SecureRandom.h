#pragma once

#include <cstdint>

namespace medvale {

// A uniformly drawn number from 0 to bound - 1, from the operating system's secure generator.
std::uint32_t SecureRandomBelow(std::uint32_t bound);
// Makes sure the cryptographic library is ready; safe to call any number of times.
void EnsureSodium();

} // namespace medvale
