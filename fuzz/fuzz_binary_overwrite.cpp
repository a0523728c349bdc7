// Fuzzes the binary field encoding's reader with any bytes (and, for bytes that decode, the writer).
#include "FuzzTypes.h"
#include "engine/reflect/BinaryEncoding.h"
#include "engine/reflect/JsonWriter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tf::fuzz::SetUpContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tf::fuzz::Everything record;
    // Records are compared through their JSON text, taken before the read so that there is
    // something to compare with afterwards.
    const std::string before = tf::JsonWriter::Write(record);
    tf::ReadResult r = tf::BinaryEncoding::Overwrite(std::span<const std::uint8_t>(data, size), record);
    // A failed read must leave the record untouched, even if it stops after some fields were
    // decoded.
    if (!r.ok && tf::JsonWriter::Write(record) != before) std::abort();
    if (r.ok) {
        std::vector<std::uint8_t> bytes = tf::BinaryEncoding::Write(record);
        // Starts from the defaults, so a field lost on the way shows as a difference unless it
        // held its default anyway.
        tf::fuzz::Everything again;
        if (!tf::BinaryEncoding::Overwrite(bytes, again).ok) std::abort();
        if (tf::JsonWriter::Write(again) != tf::JsonWriter::Write(record)) std::abort();
    }
    return 0;
}
