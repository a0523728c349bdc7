// Fuzzes the JSON overwriter: any text, read into a save-like record with every field kind.
// A failed read must leave the record as it was; a read record must write and read back unchanged.
#include "FuzzTypes.h"
#include "engine/reflect/JsonOverwriter.h"
#include "engine/reflect/JsonWriter.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tf::fuzz::SetUpContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    tf::fuzz::Everything record;
    const std::string before = tf::JsonWriter::Write(record);
    tf::ReadResult r = tf::JsonOverwriter::Overwrite(text, record);
    std::string after = tf::JsonWriter::Write(record);
    if (!r.ok && after != before) std::abort();  // a failed read changed the record
    if (r.ok) {
        tf::fuzz::Everything again;
        tf::ReadResult r2 = tf::JsonOverwriter::Overwrite(after, again);
        if (!r2.ok || tf::JsonWriter::Write(again) != after) std::abort();  // the writer's output reads back
    }
    return 0;
}
