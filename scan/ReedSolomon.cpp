#include "scan/ReedSolomon.h"

#include <stdexcept>

namespace scan {
namespace {

std::uint8_t Multiply(std::uint8_t a, std::uint8_t b) {
  unsigned product = 0;
  for (int bit = 7; bit >= 0; --bit) {
    product = (product << 1) ^ ((product >> 7) * 0x11D);
    product ^= ((b >> bit) & 1u) * a;
  }
  return static_cast<std::uint8_t>(product);
}

// The generator's coefficients, highest power first, without the leading 1.
std::vector<std::uint8_t> Generator(int degree) {
  std::vector<std::uint8_t> coefficients(static_cast<std::size_t>(degree), 0);
  coefficients.back() = 1;
  std::uint8_t root = 1;
  for (int i = 0; i < degree; ++i) {
    for (std::size_t j = 0; j < coefficients.size(); ++j) {
      coefficients[j] = Multiply(coefficients[j], root);
      if (j + 1 < coefficients.size()) coefficients[j] ^= coefficients[j + 1];
    }
    root = Multiply(root, 0x02);
  }
  return coefficients;
}

}  // namespace

std::vector<std::uint8_t> ReedSolomonRemainder(std::span<const std::uint8_t> data, int degree) {
  if (degree < 1 || degree > 255) throw std::invalid_argument("Reed-Solomon degree out of range");
  const std::vector<std::uint8_t> generator = Generator(degree);
  std::vector<std::uint8_t> remainder(generator.size(), 0);
  for (std::uint8_t byte : data) {
    const std::uint8_t factor = byte ^ remainder.front();
    remainder.erase(remainder.begin());
    remainder.push_back(0);
    for (std::size_t i = 0; i < remainder.size(); ++i) {
      remainder[i] ^= Multiply(generator[i], factor);
    }
  }
  return remainder;
}

}  // namespace scan
