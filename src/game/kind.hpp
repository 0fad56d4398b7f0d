// kind.hpp: kinds of pieces, their families and the registry that names them.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "game/field.hpp"
#include "game/piece.hpp"

namespace tess {

using Behaviour = void (*)(Game&, Piece&);
using TimerBehaviour = void (*)(Game&, Piece&, int timer);

// A name the registry keeps its own copy of: kind tables may build names from temporaries.
struct KindText : std::string {
    KindText() = default;
    KindText(const char* s) : std::string(s) {}
    KindText(std::string_view s) : std::string(s) {}
    KindText(std::string s) : std::string(std::move(s)) {}
};

// A field the kind declares: with its starting value, or without one ({"hold"}) for a field the
// kind sets later or whose absence means something. A piece reads and writes only the fields its
// lineage declares; a checking build stops on any other name (a misspelling read as 0).
struct FieldDefault {
    FieldKey key;
    std::optional<double> value = std::nullopt;
};

// What a tap on a piece explains in the information box, whose words ui/info_texts.cpp holds
// by kind: the text of the nearest kind in the piece's lineage that has one, or `explains_as`.
// Inherited like a behaviour; `kind_only` explains this kind and not its family (the plain wall).
enum class Explain { none, on_tap_end, on_tap_begin, kind_only };

// One kind of piece. A kind with a parent belongs to the parent's family, and to
// every family named in `also` (a gun is solid and a circuit piece at once).
//
// Behaviours run in the kind's lineage order: the parent's lineage (root first),
// then each `also` family's lineage in the order given (kinds already met are not
// run twice), then the kind's own. Field defaults and the picture follow the same
// order, later ones overriding earlier ones.
struct KindDef {
    KindText name = {};
    KindText parent = {};  // empty for a root kind
    std::vector<KindText> also = {};  // further families
    KindText picture = {};  // picture a placed piece starts with
    double depth = 0;
    bool visible = true;
    bool persistent = false;  // survives screen changes
    std::vector<FieldDefault> fields = {};  // declared fields and starting values; a layout may override them
    Behaviour create = nullptr;  // after fields and layout values are set
    Behaviour step = nullptr;  // every frame
    TimerBehaviour timer = nullptr;  // a numbered timer reached 0
    Behaviour draw = nullptr;  // world drawing; none in the family means "draw the picture"
    Behaviour draw_overlay = nullptr;  // screen overlay drawing
    Behaviour tap_begin = nullptr;  // a touch began on the piece
    Behaviour tap_end = nullptr;  // a touch ended on the piece
    Behaviour destroy = nullptr;  // removed (not run when the screen ends)
    Behaviour leave = nullptr;  // its screen ends: a change, a restart or the end of the game
    Explain explain = Explain::none;
    KindText explains_as = {};  // a text key of its own instead of the lineage's
};

struct Kind {
    KindDef def;
    std::string name;
    KindId id = -1;
    KindId parent = -1;
    std::vector<KindId> lineage;  // every family the kind belongs to, in behaviour order; itself last
    std::vector<KindId> members;  // the kind and every kind derived from it
    std::vector<uint64_t> families;  // bit f set when the kind is in family f
    std::vector<FieldDefault> fields;  // family defaults, then the kind's own
    std::vector<uint32_t> declared;  // hashes of every field in `fields`, sorted
    bool declares(FieldKey f) const;
    std::vector<Behaviour> create, step, draw, draw_overlay, tap_begin, tap_end, destroy, leave;
    std::vector<TimerBehaviour> timer;
};

class KindRegistry {
public:
    // Registers a kind. A second kind of the same name is refused.
    void add(KindDef def);
    // Resolves parents and families; call once after every add. Returns the
    // problems found (unknown parent, cycles); an empty list means all is well.
    std::vector<std::string> finalize();

    KindId id(std::string_view name) const;  // -1 if unknown
    KindId id(FieldKey name) const;  // by hashed name, for hot paths
    KindId id(const char* name) const { return id(std::string_view(name)); }
    const Kind& kind(KindId id) const { return kinds_[id]; }
    const Kind* find(std::string_view name) const;
    size_t size() const { return kinds_.size(); }
    const std::vector<Kind>& kinds() const { return kinds_; }
    // True when `kind` is `family` or derived from it (constant time).
    bool is_a(KindId kind, KindId family) const {
        if (kind < 0 || family < 0 || kind >= KindId(kinds_.size())) return false;
        const auto& bits = kinds_[kind].families;
        const size_t word = size_t(family) / 64;
        return word < bits.size() && (bits[word] >> (family % 64) & 1);
    }
    bool is_a(KindId kind, FieldKey family) const { return is_a(kind, id(family)); }
    const std::vector<std::string>& refused() const { return refused_; }
    // The tap behaviour that serves every kind's `explain` (the information box's, given by
    // the ui); set before finalize. Unset, taps explain nothing.
    void explain_with(Behaviour tap) { explainer_ = tap; }

private:
    std::vector<Kind> kinds_;
    std::map<std::string, KindId, std::less<>> by_name_;
    std::unordered_map<uint32_t, KindId> by_hash_;
    std::vector<std::string> refused_;
    Behaviour explainer_ = nullptr;
};

// Fills a registry with every kind of the game (defined per subsystem).
void register_all_kinds(KindRegistry& reg);
// A finalized registry with every kind of the game. A broken table (a duplicate
// name, an unknown parent) is a programming error: it is printed and the program stops.
KindRegistry make_game_kinds();

}  // namespace tess
