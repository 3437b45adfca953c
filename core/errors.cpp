/*
 * Converts the stored message_ to UTF-8, its parameter being already moved from.
 */
#include "errors.h"

#include "utf.h"

namespace halvex {

Exception::Exception(std::u16string message)
    : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

}  // namespace halvex
