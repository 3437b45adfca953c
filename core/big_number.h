// A small arbitrary-precision unsigned integer, for the rare exact computations that do not
// fit 128 bits: decimal digits of very large or very small values, and powers of ten far
// beyond the extended format's exactly held ones.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "wide.h"

namespace halvex {

class BigNumber {
  public:
    explicit BigNumber(uint64_t v)
        : limbs_{static_cast<uint32_t>(v), static_cast<uint32_t>(v >> 32)} {
        Trim();
    }
    void ShiftLeft(int64_t bits) {
        const size_t words = static_cast<size_t>(bits / 32);
        const int rest = static_cast<int>(bits % 32);
        if (rest) {
            uint32_t carry = 0;
            for (auto& limb : limbs_) {
                const uint32_t next = limb >> (32 - rest);
                limb = (limb << rest) | carry;
                carry = next;
            }
            if (carry) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), words, 0);
    }
    void ShiftRightOne() {
        for (size_t i = 0; i < limbs_.size(); ++i) {
            const uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << 31 : 0;
            limbs_[i] = (limbs_[i] >> 1) | high;
        }
        Trim();
    }
    void MultiplyBy(uint32_t factor) {
        uint64_t carry = 0;
        for (auto& limb : limbs_) {
            const uint64_t product = static_cast<uint64_t>(limb) * factor + carry;
            limb = static_cast<uint32_t>(product);
            carry = product >> 32;
        }
        if (carry) limbs_.push_back(static_cast<uint32_t>(carry));
    }
    void MultiplyByPowerOfTen(int64_t n) {
        for (; n >= 9; n -= 9) MultiplyBy(1000000000);
        for (; n > 0; --n) MultiplyBy(10);
    }
    void MultiplyByPowerOfFive(int64_t n) {
        for (; n >= 13; n -= 13) MultiplyBy(1220703125);  // 5^13
        for (; n > 0; --n) MultiplyBy(5);
    }
    void Subtract(const BigNumber& other) {  // requires *this >= other
        int64_t borrow = 0;
        for (size_t i = 0; i < limbs_.size(); ++i) {
            int64_t d = static_cast<int64_t>(limbs_[i]) - borrow -
                        (i < other.limbs_.size() ? other.limbs_[i] : 0);
            borrow = d < 0;
            limbs_[i] = static_cast<uint32_t>(d + (borrow << 32));
        }
        Trim();
    }
    bool IsZero() const { return limbs_.empty(); }
    int64_t BitLength() const {
        if (limbs_.empty()) return 0;
        return 32 * static_cast<int64_t>(limbs_.size() - 1) + 32 - std::countl_zero(limbs_.back());
    }
    // The value's top 128 bits (its bits from BitLength() - 128 up, or all of it when shorter,
    // aligned at bit 0), and whether any bit below them is set.
    wide::U128 Top128(bool& sticky) const {
        const int64_t drop = BitLength() > 128 ? BitLength() - 128 : 0;
        wide::U128 top;
        for (int64_t bit = BitLength() - 1; bit >= drop; --bit) {
            top = wide::ShiftLeft(top, 1);
            top.lo |= (limbs_[static_cast<size_t>(bit / 32)] >> (bit % 32)) & 1;
        }
        for (int64_t word = 0; word * 32 < drop && !sticky; ++word) {
            const int64_t below = drop - word * 32;
            const uint32_t mask = below >= 32 ? ~uint32_t{0} : (uint32_t{1} << below) - 1;
            sticky = limbs_[static_cast<size_t>(word)] & mask;
        }
        return top;
    }
    friend int Compare(const BigNumber& x, const BigNumber& y) {
        if (x.limbs_.size() != y.limbs_.size()) return x.limbs_.size() < y.limbs_.size() ? -1 : 1;
        for (size_t i = x.limbs_.size(); i-- > 0;) {
            if (x.limbs_[i] != y.limbs_[i]) return x.limbs_[i] < y.limbs_[i] ? -1 : 1;
        }
        return 0;
    }
    // The `bits`-bit quotient num / den (bits <= 128; the caller makes sure it fits), the
    // remainder left in num.
    friend wide::U128 Divide(BigNumber& num, const BigNumber& den, int bits) {
        wide::U128 q;
        BigNumber shifted = den;
        shifted.ShiftLeft(bits - 1);
        for (int bit = bits - 1; bit >= 0; --bit) {
            q = wide::ShiftLeft(q, 1);
            if (Compare(num, shifted) >= 0) {
                num.Subtract(shifted);
                q.lo |= 1;
            }
            shifted.ShiftRightOne();
        }
        return q;
    }

  private:
    void Trim() {
        while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    }
    std::vector<uint32_t> limbs_;  // least significant first
};

}  // namespace halvex
