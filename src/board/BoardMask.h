#pragma once

#include <bit>
#include <cstdint>

/// One bit per record of the board's 11 x 11 array: bit 11 x + y for the cell (x, y). The
/// playing field's bits are 12 to 108, and the border ring's bits are never set, so a mask
/// shifted by up to two rows or any number of columns never wraps a line of cells around the
/// board's edge. Bits ascend in the board's column order (x, then y within a column).
class BoardMask {
public:
    static constexpr int kColumnStep = 11;

    static constexpr int bitOf(int x, int y) { return x * kColumnStep + y; }
    static constexpr int columnOf(int bit) { return bit / kColumnStep; }
    static constexpr int rowOf(int bit) { return bit % kColumnStep; }

    /// The rows 1 to 9 of the columns whose bits are set in `columns` (bit x for column x).
    static BoardMask ofColumns(unsigned columns) {
        BoardMask mask;
        for (int x = 1; x <= 9; ++x) {
            if (columns & (1u << x)) {
                mask |= BoardMask(0x1FF, 0).ahead(-bitOf(x, 1));
            }
        }
        return mask;
    }
    /// Row `y` of the playing field.
    static BoardMask ofRow(int y) {
        BoardMask mask;
        for (int x = 1; x <= 9; ++x) {
            mask.set(bitOf(x, y));
        }
        return mask;
    }
    /// Every bit above `bit`.
    static BoardMask above(int bit) {
        BoardMask mask;
        if (bit < 63) {
            mask.words_[0] = ~uint64_t{0} << (bit + 1);
            mask.words_[1] = ~uint64_t{0};
        } else {
            mask.words_[1] = bit < 127 ? ~uint64_t{0} << (bit - 63) : 0;
        }
        return mask;
    }

    bool test(int bit) const { return (words_[bit >> 6] >> (bit & 63)) & 1u; }
    void set(int bit) { words_[bit >> 6] |= uint64_t{1} << (bit & 63); }
    void clear(int bit) { words_[bit >> 6] &= ~(uint64_t{1} << (bit & 63)); }
    /// Sets or clears one bit.
    void put(int bit, bool on) {
        const uint64_t one = uint64_t{1} << (bit & 63);
        uint64_t& word = words_[bit >> 6];
        word = (word & ~one) | (on ? one : 0);
    }

    /// The bits of column x for rows 0 to 10, bit y for row y.
    unsigned columnRows(int x) const { return static_cast<unsigned>(ahead(bitOf(x, 0)).words_[0] & 0x7FF); }

    bool any() const { return (words_[0] | words_[1]) != 0; }
    int count() const { return std::popcount(words_[0]) + std::popcount(words_[1]); }
    /// The lowest set bit; any() must hold.
    int lowest() const {
        return words_[0] != 0 ? std::countr_zero(words_[0]) : 64 + std::countr_zero(words_[1]);
    }
    /// The `n`-th set bit counting from 0 in ascending order; n must be below count().
    int nth(int n) const {
        BoardMask rest = *this;
        for (; n > 0; --n) {
            rest.clearLowest();
        }
        return rest.lowest();
    }
    void clearLowest() {
        if (words_[0] != 0) {
            words_[0] &= words_[0] - 1;
        } else {
            words_[1] &= words_[1] - 1;
        }
    }

    /// The mask seen from `step` bits further on: bit i of the answer is bit i + step of this
    /// one (step 1 looks one row up, kColumnStep one column right; negative steps look back).
    /// |step| is below 128.
    BoardMask ahead(int step) const {
        if (step >= 64) {
            return {words_[1] >> (step - 64), 0};
        }
        if (step > 0) {
            return {(words_[0] >> step) | (words_[1] << (64 - step)), words_[1] >> step};
        }
        if (step <= -64) {
            return {0, words_[0] << (-step - 64)};
        }
        if (step < 0) {
            return {words_[0] << -step, (words_[1] << -step) | (words_[0] >> (64 + step))};
        }
        return *this;
    }

    BoardMask operator&(const BoardMask& other) const {
        return {words_[0] & other.words_[0], words_[1] & other.words_[1]};
    }
    BoardMask operator|(const BoardMask& other) const {
        return {words_[0] | other.words_[0], words_[1] | other.words_[1]};
    }
    BoardMask operator~() const { return {~words_[0], ~words_[1]}; }
    BoardMask& operator&=(const BoardMask& other) { return *this = *this & other; }
    BoardMask& operator|=(const BoardMask& other) { return *this = *this | other; }
    bool operator==(const BoardMask& other) const = default;

    constexpr BoardMask() = default;
    /// Bits 0 to 63 in `low`, 64 to 127 in `high`.
    static constexpr BoardMask ofWords(uint64_t low, uint64_t high) { return {low, high}; }

private:
    constexpr BoardMask(uint64_t low, uint64_t high) : words_{low, high} {}

    uint64_t words_[2] = {0, 0};
};
