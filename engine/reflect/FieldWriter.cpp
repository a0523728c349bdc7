/*
 * Turns visitor callbacks into sink events in visiting order. record.Visit calls back a Visit
 * method for a field, which sends the name through Key and then the value; records and lists
 * recurse the same way. inArray_ is the stack of open containers that tells Key whether names
 * apply.
 */
#include "engine/reflect/FieldWriter.h"

namespace tf {

// Array elements carry no name, so it is dropped when the innermost container is a list.
void FieldWriter::Key(std::string_view name) {
    if (inArray_.empty() || !inArray_.back()) sink_.Key(name);
}

void FieldWriter::WriteObject(RecordRef record) {
    sink_.BeginObject();
    // Turns names back on for a record inside a list: the stack then ends in true, false.
    inArray_.push_back(false);
    record.Visit(*this);
    inArray_.pop_back();
    sink_.EndObject();
}

void FieldWriter::VisitBool(std::string_view name, bool& v) {
    Key(name);
    sink_.Bool(v);
}
void FieldWriter::VisitInt(std::string_view name, int& v) {
    Key(name);
    sink_.Int(v);
}
void FieldWriter::VisitInt64(std::string_view name, std::int64_t& v) {
    Key(name);
    sink_.Int(v);
}
void FieldWriter::VisitUInt(std::string_view name, std::uint32_t& v) {
    Key(name);
    sink_.UInt(v);
}
void FieldWriter::VisitFloat(std::string_view name, float& v) {
    Key(name);
    sink_.Float(v);
}
void FieldWriter::VisitDouble(std::string_view name, double& v) {
    Key(name);
    sink_.Double(v);
}
void FieldWriter::VisitString(std::string_view name, std::string& v) {
    Key(name);
    sink_.String(v);
}
void FieldWriter::VisitRecord(std::string_view name, RecordRef record) {
    Key(name);
    WriteObject(record);
}
void FieldWriter::VisitList(std::string_view name, ListRef list) {
    Key(name);
    sink_.BeginArray();
    inArray_.push_back(true);
    std::size_t n = list.Size();
    for (std::size_t i = 0; i < n; ++i) list.VisitElement(i, *this);
    inArray_.pop_back();
    sink_.EndArray();
}
void FieldWriter::VisitAsset(std::string_view name, AssetRefBase& ref) {
    Key(name);
    if (ref.path().empty())
        sink_.Null();
    else
        sink_.String(ref.path());
}
void FieldWriter::VisitObjectRef(std::string_view name, RefSlot ref) {
    Key(name);
    Object* target = ref.Get();
    // Tested before the call, since calling an empty std::function throws.
    if (!target || !options_.idOf) {
        sink_.Null();
        return;
    }
    sink_.BeginObject();
    sink_.Key("$id");
    sink_.Int(options_.idOf(target));
    sink_.EndObject();
}

}  // namespace tf
