/*
 * Copies an object's fields in two passes over a flat node list: Recorder walks the source and
 * appends nodes, then Replayer walks the target and takes them back in the same order. Fields are
 * matched by position and kind while their names are ignored, so both walks must visit the same
 * sequence. Nodes own their strings and share assets, but hold object references as plain
 * pointers.
 */
#include "engine/reflect/FieldCopier.h"

#include <memory>
#include <vector>

namespace tf {

namespace {
enum class Kind : std::uint8_t { Bool, Int, Int64, UInt, Float, Double, String, Record, End, List, Asset, Ref };

// kind tells which union member is valid. String and Asset keep their values in the members below
// the union, and Record and End carry none.
struct Node {
    Kind kind;
    union {
        bool b;
        int i;
        std::int64_t l;
        std::uint32_t u;
        float f;
        double d;
        std::size_t count;
        Object* object;
    };
    std::string text;               // strings, asset paths
    std::shared_ptr<Object> asset;  // asset references
    explicit Node(Kind k) : kind(k), l(0) {}
};

// Takes a snapshot of the values (fields may live in temporaries of a Fields function).
class Recorder final : public FieldVisitor {
public:
    std::vector<Node> nodes;

    void VisitBool(std::string_view, bool& v) override { Add(Kind::Bool).b = v; }
    void VisitInt(std::string_view, int& v) override { Add(Kind::Int).i = v; }
    void VisitInt64(std::string_view, std::int64_t& v) override { Add(Kind::Int64).l = v; }
    void VisitUInt(std::string_view, std::uint32_t& v) override { Add(Kind::UInt).u = v; }
    void VisitFloat(std::string_view, float& v) override { Add(Kind::Float).f = v; }
    void VisitDouble(std::string_view, double& v) override { Add(Kind::Double).d = v; }
    void VisitString(std::string_view, std::string& v) override { Add(Kind::String).text = v; }
    void VisitRecord(std::string_view, RecordRef record) override {
        Add(Kind::Record);
        record.Visit(*this);
        // Marks where the record closes, so that a target record with fewer fields is noticed. A
        // record with one bool gives Record, Bool, End.
        Add(Kind::End);
    }
    void VisitList(std::string_view, ListRef list) override {
        std::size_t n = list.Size();
        // A list needs no End, as the count tells how many elements follow: two ints give List(2),
        // Int, Int.
        Add(Kind::List).count = n;
        for (std::size_t i = 0; i < n; ++i) list.VisitElement(i, *this);
    }
    void VisitAsset(std::string_view, AssetRefBase& ref) override {
        Node& n = Add(Kind::Asset);
        n.text = ref.path();
        n.asset = ref.shared();
    }
    void VisitObjectRef(std::string_view, RefSlot ref) override { Add(Kind::Ref).object = ref.Get(); }

private:
    // The reference is valid only until the next Add, which may move the nodes.
    Node& Add(Kind k) { return nodes.emplace_back(k); }
};

class Replayer final : public FieldVisitor {
public:
    Replayer(const std::vector<Node>& nodes, const FieldCopier::Remap& remap) : nodes_(nodes), remap_(remap) {}
    bool failed = false;
    // Nodes left over mean that the source had more fields than the target.
    bool Finished() const { return !failed && pos_ == nodes_.size(); }

    void VisitBool(std::string_view, bool& v) override {
        if (auto* n = Next(Kind::Bool)) v = n->b;
    }
    void VisitInt(std::string_view, int& v) override {
        if (auto* n = Next(Kind::Int)) v = n->i;
    }
    void VisitInt64(std::string_view, std::int64_t& v) override {
        if (auto* n = Next(Kind::Int64)) v = n->l;
    }
    void VisitUInt(std::string_view, std::uint32_t& v) override {
        if (auto* n = Next(Kind::UInt)) v = n->u;
    }
    void VisitFloat(std::string_view, float& v) override {
        if (auto* n = Next(Kind::Float)) v = n->f;
    }
    void VisitDouble(std::string_view, double& v) override {
        if (auto* n = Next(Kind::Double)) v = n->d;
    }
    void VisitString(std::string_view, std::string& v) override {
        if (auto* n = Next(Kind::String)) v = n->text;
    }
    void VisitRecord(std::string_view, RecordRef record) override {
        if (!Next(Kind::Record)) return;
        record.Visit(*this);
        Next(Kind::End);
    }
    void VisitList(std::string_view, ListRef list) override {
        const Node* n = Next(Kind::List);
        if (!n) return;
        // Drops the old elements first, so the target ends up with the source's count.
        list.Reset(n->count);
        for (std::size_t i = 0; i < n->count && !failed; ++i) list.VisitElement(i, *this);
    }
    void VisitAsset(std::string_view, AssetRefBase& ref) override {
        if (auto* n = Next(Kind::Asset)) {
            // A loaded asset is handed over as the same object; otherwise only the path is passed
            // on.
            if (n->asset)
                ref.Assign(n->text, n->asset);
            else
                ref.SetPath(n->text);
        }
    }
    void VisitObjectRef(std::string_view, RefSlot ref) override {
        // remap is asked only when it is set and the reference is not null.
        if (auto* n = Next(Kind::Ref)) ref.Set(remap_ && n->object ? remap_(n->object) : n->object);
    }

private:
    // The first mismatch sets failed for good. Later calls then return null and their fields keep
    // their values, since the remaining nodes can no longer be paired with the right fields.
    const Node* Next(Kind k) {
        if (failed || pos_ >= nodes_.size() || nodes_[pos_].kind != k) {
            failed = true;
            return nullptr;
        }
        return &nodes_[pos_++];
    }
    const std::vector<Node>& nodes_;
    const FieldCopier::Remap& remap_;
    std::size_t pos_ = 0;
};
}  // namespace

bool FieldCopier::Copy(RecordRef from, RecordRef to, const Remap& remap, std::string* error) {
    Recorder recorder;
    from.Visit(recorder);
    Replayer replayer(recorder.nodes, remap);
    to.Visit(replayer);
    if (replayer.Finished()) return true;
    if (error) *error = "the field lists of the two objects differ";
    return false;
}

}  // namespace tf
