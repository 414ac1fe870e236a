/*
 * Converts rows between 3-byte and 32-bit pixels: the hex bytes 10 20 30 expand to 0xFF302010, and
 * packing that restores them.
 */
#include "BgrRows.h"

void ExpandBgrRow(const std::uint8_t* in, TColor32* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, in += 3)
    out[i] = 0xFF000000u | (TColor32(in[2]) << 16) | (TColor32(in[1]) << 8) | TColor32(in[0]);
}

void PackBgrRow(const TColor32* in, std::uint8_t* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i, out += 3) {
    out[0] = BlueComponent(in[i]);
    out[1] = GreenComponent(in[i]);
    out[2] = RedComponent(in[i]);
  }
}
