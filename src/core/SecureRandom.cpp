/*
 * Draws uniform numbers through libsodium. Initialisation runs once; if it fails, every later call
 * throws.
 */
#include "core/SecureRandom.h"

#include <sodium.h>
#include <stdexcept>

namespace medvale {

void EnsureSodium() {
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("The cryptographic library could not be initialised.");
}

std::uint32_t SecureRandomBelow(std::uint32_t bound) {
    EnsureSodium();
    return randombytes_uniform(bound);
}

} // namespace medvale
