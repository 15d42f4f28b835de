/*
 * Builds a complete ZIP archive in memory and returns it as one string. For each entry, make_zip
 * lets detail::pack produce the packed bytes, checksum and true size, appends the local header and
 * those bytes to the output, and adds a matching record to a separate central directory string.
 * That string goes in after the last entry, followed by the end records that say where it starts.
 * Values set by hand change only what the headers claim; the packed bytes still follow `data`,
 * `zeros` and `deflate`.
 */
#pragma once
// A small ZIP writer for tests, fuzz seeds and benchmarks: every field that a hostile archive
// might bend (names, flags, attributes, CRC, method, sizes) can be set by hand.
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tellimoro::ota::testing {

struct ZipEntry {
  std::string name;
  std::string data;            // the unpacked bytes
  // A non-zero count wins over `data`, which is then ignored.
  std::uint64_t zeros = 0;     // when set: the unpacked data is this many zero bytes (streamed)
  bool deflate = true;
  std::uint16_t flags = 0;     // general purpose bits; bit 0 marks the entry encrypted
  std::uint32_t unix_mode = 0; // st_mode in the external attributes (0: made by MS-DOS, no mode)
  // Changes the header alone: method 8 with `deflate` false gives stored bytes that are labelled
  // as deflated.
  std::optional<std::uint16_t> method;  // written in place of stored/deflate
  std::optional<std::uint32_t> crc;     // written in place of the real CRC-32
};

struct ZipOptions {
  bool zip64 = false;  // ZIP64 end records and extra fields, as large archives carry them
};

namespace detail {
// Low byte first, as ZIP wants it, so 0x04034b50 comes out as the bytes 50 4B 03 04. Bits above
// the sixteenth are dropped: 70000 is written as 4464.
inline void put16(std::string& o, std::uint32_t v) {
  o.push_back(static_cast<char>(v & 0xFF));
  o.push_back(static_cast<char>((v >> 8) & 0xFF));
}
inline void put32(std::string& o, std::uint32_t v) {
  put16(o, v & 0xFFFF);
  put16(o, v >> 16);
}
inline void put64(std::string& o, std::uint64_t v) {
  put32(o, static_cast<std::uint32_t>(v));
  put32(o, static_cast<std::uint32_t>(v >> 32));
}

// `crc` and `size` describe the unpacked data, while `bytes` holds the packed form.
struct Packed {
  std::string bytes;
  std::uint32_t crc = 0;
  std::uint64_t size = 0;
};

inline Packed pack(const ZipEntry& e) {
  Packed p;
  // One block of 1 MiB is fed again and again, so a huge run of zeros needs no buffer of its own
  // size when deflated. 2,500,000 zeros go in as two full blocks and one of 402,848.
  const std::string zeros_chunk(e.zeros ? 1 << 20 : 0, '\0');
  p.size = e.zeros ? e.zeros : e.data.size();
  uLong crc = crc32(0, nullptr, 0);
  if (e.zeros) {
    for (std::uint64_t left = e.zeros; left;) {
      const auto n = static_cast<uInt>(std::min<std::uint64_t>(left, zeros_chunk.size()));
      crc = crc32(crc, reinterpret_cast<const Bytef*>(zeros_chunk.data()), n);
      left -= n;
    }
  } else {
    crc = crc32(crc, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size()));
  }
  p.crc = static_cast<std::uint32_t>(crc);
  if (!e.deflate) {
    p.bytes = e.zeros ? std::string(e.zeros, '\0') : e.data;
    return p;
  }
  z_stream z{};
  // Negative window bits give a raw deflate stream without zlib's header and trailer, which is the
  // form a ZIP entry holds.
  deflateInit2(&z, e.zeros ? 1 : 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  char out[1 << 16];
  // A completely filled buffer means deflate may have more to give, so the loop ends only when
  // room is left over. By then the input is used up too, and the caller may point next_in at the
  // next block.
  auto drain = [&](int flush) {
    do {
      z.next_out = reinterpret_cast<Bytef*>(out);
      z.avail_out = sizeof out;
      deflate(&z, flush);
      p.bytes.append(out, sizeof out - z.avail_out);
    } while (z.avail_out == 0);
  };
  if (e.zeros) {
    for (std::uint64_t left = e.zeros; left;) {
      const auto n = static_cast<uInt>(std::min<std::uint64_t>(left, zeros_chunk.size()));
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros_chunk.data()));
      z.avail_in = n;
      drain(Z_NO_FLUSH);
      left -= n;
    }
  } else {
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(e.data.data()));
    z.avail_in = static_cast<uInt>(e.data.size());
  }
  // Writes the final block and whatever zlib still buffers; for plain `data` it is also the call
  // that compresses the input.
  drain(Z_FINISH);
  deflateEnd(&z);
  return p;
}
}  // namespace detail

inline std::string make_zip(const std::vector<ZipEntry>& entries, ZipOptions options = {}) {
  using namespace detail;
  std::string out, central;
  for (const auto& e : entries) {
    const Packed p = pack(e);
    const std::uint16_t method = e.method.value_or(e.deflate ? 8 : 0);
    const std::uint32_t crc = e.crc.value_or(p.crc);
    // Taken before the local header is appended, because the central record must point at that
    // header's first byte.
    const std::uint64_t offset = out.size();
    const std::uint16_t version = options.zip64 ? 45 : 20;
    std::string local_extra;
    if (options.zip64) {
      put16(local_extra, 0x0001);
      put16(local_extra, 16);
      put64(local_extra, p.size);
      put64(local_extra, p.bytes.size());
    }
    // All ones sends the reader to the 64-bit values in the extra field.
    const std::uint32_t size32 = options.zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(p.size);
    const std::uint32_t csize32 = options.zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(p.bytes.size());

    put32(out, 0x04034b50);
    put16(out, version);
    put16(out, e.flags);
    put16(out, method);
    put16(out, 0);       // time
    put16(out, 0x21);    // date: 1980-01-01
    put32(out, crc);
    put32(out, csize32);
    put32(out, size32);
    put16(out, static_cast<std::uint32_t>(e.name.size()));
    put16(out, static_cast<std::uint32_t>(local_extra.size()));
    out += e.name;
    out += local_extra;
    out += p.bytes;

    std::string central_extra;
    if (options.zip64) {
      put16(central_extra, 0x0001);
      // 24 bytes here against 16 in the local header, since the central record also carries the
      // entry's offset. The order of size, packed size and offset is fixed by the format.
      put16(central_extra, 24);
      put64(central_extra, p.size);
      put64(central_extra, p.bytes.size());
      put64(central_extra, offset);
    }
    put32(central, 0x02014b50);
    put16(central, (e.unix_mode ? 3u << 8 : 0u) | version);  // made by: Unix or MS-DOS
    put16(central, version);
    put16(central, e.flags);
    put16(central, method);
    put16(central, 0);
    put16(central, 0x21);
    put32(central, crc);
    put32(central, csize32);
    put32(central, size32);
    put16(central, static_cast<std::uint32_t>(e.name.size()));
    put16(central, static_cast<std::uint32_t>(central_extra.size()));
    put16(central, 0);  // comment
    put16(central, 0);  // disk
    put16(central, 0);  // internal attributes
    // The upper half holds the Unix mode: 0100644 (0x81A4) becomes 0x81A40000.
    put32(central, e.unix_mode << 16);
    put32(central, options.zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(offset));
    central += e.name;
    central += central_extra;
  }
  // Must be read before the directory is appended, or it would point past it.
  const std::uint64_t cd_offset = out.size();
  out += central;
  const std::uint64_t count = entries.size();
  if (options.zip64) {
    const std::uint64_t eocd64 = out.size();
    put32(out, 0x06064b50);
    // Counts what follows this field in the record: 2+2+4+4 bytes and four 8-byte values make 44.
    put64(out, 44);
    put16(out, 45);
    put16(out, 45);
    put32(out, 0);
    put32(out, 0);
    put64(out, count);
    put64(out, count);
    put64(out, central.size());
    put64(out, cd_offset);
    put32(out, 0x07064b50);
    put32(out, 0);
    // The locator leads a reader that starts from the end of the archive back to the ZIP64 record.
    put64(out, eocd64);
    put32(out, 1);
  }
  const bool wide = options.zip64 || count > 0xFFFF;
  put32(out, 0x06054b50);
  put16(out, 0);
  put16(out, 0);
  put16(out, wide ? 0xFFFF : static_cast<std::uint32_t>(count));
  put16(out, wide ? 0xFFFF : static_cast<std::uint32_t>(count));
  put32(out, options.zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(central.size()));
  put32(out, options.zip64 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(cd_offset));
  put16(out, 0);
  return out;
}

}  // namespace tellimoro::ota::testing
