/*
 * Visits the source and then the copy with the same kind of field visitor, so both lists must ask
 * for the same things in the same order. The Recorder appends a token for each field start and
 * value; the Player moves a cursor along them and checks kind, name and count before it writes.
 * The first mismatch sets a flag that stops all further taking, and Copy then returns false with
 * the copy perhaps partly filled. The source must stay unchanged until the playback ends, since
 * tokens point into it.
 */
#include "engine/data/FieldCopier.h"

#include <cstring>

#include "platform/Scene.h"

namespace rollway::data {

namespace {

using Token = FieldCopier::Token;
using Kind = Token::Kind;

// Walks the source's field list and writes down each value, in visiting order.
class Recorder final : public FieldVisitor {
public:
    explicit Recorder(std::vector<Token>& tape) : tape_(tape) {}
    Mode GetMode() const override { return Mode::Dump; }

protected:
    // The returned reference points into the vector and holds only until the next Put, which may
    // move the tokens; callers fill it at once.
    Token& Put(Kind kind) {
        tape_.push_back(Token{});
        tape_.back().kind = kind;
        return tape_.back();
    }
    bool BeginField(const char* name) override {
        // Keeps the pointer, not the text, so the name must live until the tape has been played.
        Put(Kind::Field).name = name;
        return true;
    }
    void EndField() override {}
    void Bool(bool& v) override { Put(Kind::Bool).b = v; }
    void Int(int64_t& v, int64_t, int64_t) override { Put(Kind::Int).i = v; }
    // Values pass through float, as the fields' data does.
    void Float(double& v) override { Put(Kind::Float).f = static_cast<float>(v); }
    void String(std::string& v) override { Put(Kind::String).text = &v; }
    void Floats(float* v, int count) override {
        Token& t = Put(Kind::Floats);
        t.floats = v;
        t.count = count;
    }
    void QuaternionField(Quaternion& q) override { Put(Kind::Quaternion).pointer = &q; }
    void ColorField(Color& c) override { Put(Kind::Color).pointer = &c; }
    void RefField(RefBase& ref, const RefTypeInfo&) override { Put(Kind::Ref).pointer = ref.RawTarget(); }
    // Only the count is written; elements and objects leave no marks of their own. A field holding
    // the integers 3 and 4 becomes Field, Array with size 2, Int 3, Int 4.
    bool BeginArray(size_t& count) override {
        Put(Kind::Array).size = count;
        return true;
    }
    void BeginElement(size_t) override {}
    void EndElement() override {}
    void EndArray() override {}
    bool BeginObject() override { return true; }
    void EndObject() override {}
    bool AssetPath(std::string&) override { return false; }
    std::shared_ptr<const void> FindCachedAsset(const std::string&, const char*) override { return nullptr; }
    void StoreCachedAsset(const std::string&, const char*, std::shared_ptr<const void>) override {}
    bool LoadAssetFileImpl(const std::string&, void (*)(void*, FieldVisitor&), void*) override { return false; }
    // An asset travels as the address of the source's field and the function that can assign it,
    // so no path is noted and no file is read.
    bool CarryAsset(void* field, void (*assign)(void*, const void*)) override {
        Token& t = Put(Kind::Asset);
        t.pointer = field;
        t.assign = assign;
        return true;
    }

private:
    std::vector<Token>& tape_;
};

// Plays the tape into the copy's field list, reading as data is read.
class Player final : public FieldVisitor {
public:
    Player(const std::vector<Token>& tape, const FieldCopier::Remap& remap) : tape_(tape), remap_(remap) {}
    Mode GetMode() const override { return Mode::Load; }

    // Every value taken, none refused.
    bool Clean() const { return !failed_ && next_ == tape_.size(); }

protected:
    // The next token when it is of that kind; else the lists have parted. Once the copy
    // has failed nothing more is taken: the copy through data sets what follows.
    const Token* Take(Kind kind) {
        if (failed_) return nullptr;
        // Running off the end of the tape is a mismatch too. The cursor moves only when a token
        // fits.
        if (next_ >= tape_.size() || tape_[next_].kind != kind) {
            Part();
            return nullptr;
        }
        return &tape_[next_++];
    }
    void Part() { failed_ = true; }
    // Comparing names is what catches a list that took another branch in the copy. Equal pointers
    // settle it without reading the text.
    bool BeginField(const char* name) override {
        if (failed_) return false;
        if (next_ >= tape_.size() || tape_[next_].kind != Kind::Field ||
            (tape_[next_].name != name && std::strcmp(tape_[next_].name, name) != 0)) {
            Part();
            return false;
        }
        ++next_;
        return true;
    }
    void EndField() override {}
    // A refused value: the copy through data says why, in its own words.
    void Reject(const char*, const char*) override { Part(); }
    void Bool(bool& v) override {
        if (const Token* t = Take(Kind::Bool)) v = t->b;
    }
    void Int(int64_t& v, int64_t min, int64_t max) override {
        const Token* t = Take(Kind::Int);
        if (!t) return;
        // The Recorder ignores the limits, so the copy's own limits are applied here; a value
        // outside them ends the copy and is not clamped.
        if (t->i < min || t->i > max) {
            Part();
            return;
        }
        v = t->i;
    }
    void Float(double& v) override {
        if (const Token* t = Take(Kind::Float)) v = t->f;
    }
    void String(std::string& v) override {
        if (const Token* t = Take(Kind::String)) v = *t->text;
    }
    void Floats(float* v, int count) override {
        const Token* t = Take(Kind::Floats);
        if (!t) return;
        // The memcpy below trusts this count for both sides, so unequal lengths must stop here.
        if (t->count != count) {
            Part();
            return;
        }
        std::memcpy(v, t->floats, sizeof(float) * static_cast<size_t>(count));
    }
    void QuaternionField(Quaternion& q) override {
        if (const Token* t = Take(Kind::Quaternion)) q = *static_cast<const Quaternion*>(t->pointer);
    }
    void ColorField(Color& c) override {
        if (const Token* t = Take(Kind::Color)) c = *static_cast<const Color*>(t->pointer);
    }
    void RefField(RefBase& ref, const RefTypeInfo& type) override {
        const Token* t = Take(Kind::Ref);
        if (!t) return;
        void* target = const_cast<void*>(t->pointer);
        // A null target has no life token to ask for, so the reference is just cleared.
        if (!target) {
            ref.Reset();
            return;
        }
        // Inside the copied subtree: the copy; outside: the same target.
        if (auto it = remap_.find(target); it != remap_.end()) target = it->second;
        // The tape holds an untyped pointer; the field's type info decides which cast is right. A
        // remapped target must be of the same sort as the one it replaces.
        ref.Reset(type.targetsObject ? static_cast<SceneObject*>(target)->GetLifeToken()
                                     : static_cast<Component*>(target)->GetLifeToken());
    }
    bool BeginArray(size_t& count) override {
        const Token* t = Take(Kind::Array);
        if (!t) return false;
        count = t->size;
        return true;
    }
    void BeginElement(size_t) override {}
    void EndElement() override {}
    void EndArray() override {}
    bool BeginObject() override { return !failed_; }
    void EndObject() override {}
    bool AssetPath(std::string&) override {
        // The tape has no token for a path, so being asked for one ends this copy.
        Part();
        return false;
    }
    std::shared_ptr<const void> FindCachedAsset(const std::string&, const char*) override { return nullptr; }
    void StoreCachedAsset(const std::string&, const char*, std::shared_ptr<const void>) override {}
    bool LoadAssetFileImpl(const std::string&, void (*)(void*, FieldVisitor&), void*) override { return false; }
    bool CarryAsset(void* field, void (*assign)(void*, const void*)) override {
        const Token* t = Take(Kind::Asset);
        // The answer stays true after a mismatch; the failure shows in Clean() instead.
        if (!t) return true;
        // Only the assign function knows the type behind the two untyped pointers. The same
        // function on both sides means the recorded field can be read as that type.
        if (t->assign != assign) {
            Part();
            return true;
        }
        assign(field, t->pointer);
        return true;
    }

private:
    const std::vector<Token>& tape_;
    const FieldCopier::Remap& remap_;
    size_t next_ = 0;
};

}  // namespace

bool FieldCopier::Copy(Component& source, Component& copy, const Remap& remap) {
    // Clearing keeps the vector's capacity, so one FieldCopier used for many components seldom has
    // to allocate. A nested Copy on the same object would wipe the tape being played.
    tape_.clear();
    Recorder recorder(tape_);
    source.VisitFields(recorder);
    Player player(tape_, remap);
    copy.VisitFields(player);
    // Tokens left over count as failure as well: the copy asked for fewer fields than the source
    // gave.
    return player.Clean();
}

}  // namespace rollway::data
