// A file's digest as browsers check it (Subresource Integrity): "sha256-" and the SHA-256 of
// its bytes in Base64. The service worker asks for each file it keeps with it, so that a file
// of another build under this build's name is refused.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace integrity {

std::array<std::uint8_t, 32> Sha256(std::string_view bytes);
std::string Base64(const std::uint8_t* bytes, size_t size);
// "sha256-…" for these bytes.
std::string Of(std::string_view bytes);

}  // namespace integrity
