// Reads data/css/property-notes.cssnotes (format in data/css/README.md): `ID NAME: NOTE; ...`,
// each note a call in the table's notation with its condition, and writes the rows of
// css/db/StylePropertyNoteRows.h with an index by id.
#include "PropertyNotes.h"

#include <cctype>
#include <cstdlib>
#include <fstream>

namespace {

// Each line of the notes file is split into an id, a name and notes separated by ';', and each
// note is parsed into one of these structs. parseNote separates the condition from the call; call
// and its helpers fill in the kind, numbers and text, and condition narrows the prefix and switch
// fields. Errors are gathered along the way so that one run reports several of them. The second
// half of writePropertyNotes then walks the ids in ascending order and turns the structs into
// generated C++ rows, which is why the lines must be in id order.
struct Note {
    std::string kind = "support";
    // Set only for kind "named"; it holds the enumerator written after StyleNamedNote::.
    std::string named;
    bool before = false;
    std::string feature = "any", viewport = "any";
    // Bit k stands for prefix kind k, so the default admits kinds 0 to 10. Conditions only ever
    // clear bits.
    unsigned prefixKinds = 0x7FF;
    // `number` depends on the kind: the form mask for vendorPrefix and noEffect, the value after
    // "kind" or "category" for the notes read by pair, and 0 for the rest.
    long message1 = 0, message2 = 0, number = 0;
    unsigned long options = 0;
    std::string text;
    std::vector<std::string> names;
    bool hasText = false;
};

// The phrase must equal the whole note text once the condition and the "(before the grammar)"
// marker are off. The second string is pasted into the output as an enumerator of StyleNamedNote,
// so it must be spelled as there.
const std::pair<const char *, const char *> kNamedNotes[] = {
    {"flexbox notes", "flexbox"},
    {"animation seizure note", "animationSeizure"},
    {"background-image notes", "backgroundImage"},
    {"obsolete -moz-outline-radius note", "mozOutlineRadius"},
    {"scrollbar colour note", "scrollbarColor"},
    {"Internet Explorer scrollbar note", "ieScrollbar"},
    {"shapes module note", "shapesModule"},
    {"thin font-weight note", "thinFontWeight"},
    {"value hints", "valueHints"},
    {"hidden-content notes", "hiddenContent"},
    {"value matched", "valueMatched"},
};
// One bit per form, so a list of forms adds up: "-moz- -webkit-" gives 8 | 64 = 72. These bits are
// unrelated to the kind numbers in kPrefixKinds.
const std::pair<const char *, unsigned> kForms[] = {{"unprefixed", 1}, {"-khtml-", 4}, {"-moz-", 8},
                                                    {"-ms-", 16},      {"-o-", 32},    {"-webkit-", 64}};
// Vendor-prefix kinds a condition names.
const std::pair<const char *, unsigned> kPrefixKinds[] = {{"-moz-", 4}, {"-ms-", 5}, {"-webkit-", 8}};
const unsigned kAllPrefixKinds = 0x7FF;  // kinds 0 (none) to 10

// Strips spaces only; a tab stays and becomes part of the word. For a blank string both ends meet
// at s.size(), where substr still answers an empty string.
std::string trim(const std::string &s)
{
    size_t a = 0, b = s.size();
    while (a < b && s[a] == ' ')
        ++a;
    while (b > a && s[b - 1] == ' ')
        --b;
    return s.substr(a, b - a);
}

std::vector<std::string> split(const std::string &s, char separator)
{
    std::vector<std::string> parts;
    size_t start = 0;
    // Runs one past the end so that the last part is pushed too. The result therefore has at least
    // one part, which lets call use args.back() unchecked. An empty part is kept: a ';' at the end
    // of a line yields an empty note, which is then refused as malformed.
    for (size_t i = 0; i <= s.size(); ++i)
        if (i == s.size() || s[i] == separator) {
            parts.push_back(trim(s.substr(start, i - start)));
            start = i + 1;
        }
    return parts;
}

// Drops the empty parts that repeated spaces leave, so unlike split it can answer an empty list.
std::vector<std::string> wordsOf(const std::string &s)
{
    std::vector<std::string> out;
    for (const std::string &w : split(s, ' '))
        if (!w.empty())
            out.push_back(w);
    return out;
}

bool number(const std::string &s, long &out)
{
    if (s.empty())
        return false;
    char *end = nullptr;
    out = std::strtol(s.c_str(), &end, 10);
    // strtol itself would accept leading blanks and a '+'; the test of the first character refuses
    // both. A lone "-" fails because strtol converts nothing and `end` stays on it.
    return *end == '\0' && (std::isdigit(static_cast<unsigned char>(s[0])) || (s[0] == '-' && s.size() > 1));
}

// Takes "@" and a key of lower-case letters, digits and hyphens. "@flex-gap" stores "flex-gap",
// which the row writer turns into the text "property-note-flex-gap".
bool textRef(const std::string &s, Note &note)
{
    if (s.size() < 2 || s[0] != '@')
        return false;
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::islower(static_cast<unsigned char>(s[i])) && !std::isdigit(static_cast<unsigned char>(s[i])) &&
            s[i] != '-')
            return false;
    note.text = s.substr(1);
    note.hasText = true;
    return true;
}

// "a b c opt 6" -> the words, with the options taken off.
bool takeOptions(std::vector<std::string> &words, Note &note)
{
    if (words.size() >= 2 && words[words.size() - 2] == "opt") {
        long value = 0;
        if (!number(words.back(), value) || value < 0)
            return false;
        note.options = static_cast<unsigned long>(value);
        words.resize(words.size() - 2);
    }
    return true;
}

// Answers the OR of the forms' bits. An unknown word or an empty list fails, so a V or E note has
// to name at least one form.
bool forms(const std::vector<std::string> &words, long &mask)
{
    mask = 0;
    for (const std::string &w : words) {
        bool found = false;
        for (const auto &[name, bit] : kForms)
            if (w == name)
                mask |= bit, found = true;
        if (!found)
            return false;
    }
    return !words.empty();
}

// "m1, m2 WORD k [, text]" -> the two ids and k.
bool pair(const std::vector<std::string> &args, const char *word, bool textRequired, Note &note)
{
    if (args.size() < 2 || args.size() > 3 || (textRequired && args.size() != 3))
        return false;
    // "1, 2 kind 3" arrives as the arguments "1" and "2 kind 3"; the second splits into three
    // words, giving message1 = 1, message2 = 2 and number = 3.
    const std::vector<std::string> second = wordsOf(args[1]);
    if (second.size() != 3 || second[1] != word || !number(args[0], note.message1) ||
        !number(second[0], note.message2) || !number(second[2], note.number))
        return false;
    return args.size() == 2 || textRef(args[2], note);
}

bool call(const std::string &text, Note &note)
{
    // The phrases are tried first because they lack the LETTER(...) shape that the test below
    // demands.
    for (const auto &[phrase, name] : kNamedNotes)
        if (text == phrase) {
            note.kind = "named";
            note.named = name;
            return true;
        }
    if (text.size() < 4 || text[1] != '(' || text.back() != ')')
        return false;
    // Drops the letter, the '(' and the final ')': the 11 characters of "S(12 opt 6)" leave the 8
    // of "12 opt 6".
    const std::string inner = text.substr(2, text.size() - 3);
    const char letter = text[0];
    // Forms or names before a '|'.
    std::vector<std::string> head;
    std::string rest = inner;
    if (letter == 'V' || letter == 'E' || letter == 'I') {
        const size_t bar = inner.find('|');
        if (bar == std::string::npos)
            return false;
        head = wordsOf(inner.substr(0, bar));
        rest = inner.substr(bar + 1);
    }
    // `last` is a separate copy of the last argument's words. takeOptions shortens `last` only, so
    // args.back() still contains any "opt N".
    std::vector<std::string> args = split(rest, ',');
    std::vector<std::string> last = wordsOf(args.back());
    switch (letter) {
    case 'S':
        note.kind = "support";
        // takeOptions has to run before the size test: "12 opt 6" is three words until the options
        // come off.
        return args.size() == 1 && takeOptions(last, note) && last.size() == 1 && number(last[0], note.message1);
    case 'X': note.kind = "experimental"; return args.size() == 1 && last.size() == 1 && number(last[0], note.message1);
    case 'O':
        note.kind = "obsoletePrefix";
        return args.size() <= 2 && number(args[0], note.message1) && (args.size() == 1 || textRef(args[1], note));
    case 'E':
        note.kind = "noEffect";
        return forms(head, note.number) && args.size() == 1 && number(args[0], note.message1);
    case 'V':
        note.kind = "vendorPrefix";
        // "V(-moz- | 12, @key opt 2)" gives number = 8, options = 2 and `last` = {"@key"}; the id
        // 12 is then read from args[0].
        if (!forms(head, note.number) || args.size() > 2 || !takeOptions(last, note) || last.size() != 1)
            return false;
        // With a single argument the id must come from `last`, since args[0] may still end in "opt
        // N" and would not parse as a number.
        if (args.size() == 1)
            return number(last[0], note.message1);
        return number(args[0], note.message1) && textRef(last[0], note);
    case 'I':
        note.kind = "alternateNames";
        note.names = head;
        return !head.empty() && args.size() == 1 && takeOptions(last, note) && last.size() == 1 &&
               number(last[0], note.message1);
    case 'N': note.kind = "nonstandard"; return pair(args, "kind", false, note);
    // pair alone would allow a third argument with a text; the count test rules that out for this
    // kind.
    case 'B': note.kind = "obsolete"; return args.size() == 2 && pair(args, "kind", false, note);
    case 'W': note.kind = "warning"; return pair(args, "category", true, note);
    case 'D': note.kind = "deprecated"; return pair(args, "category", true, note);
    default: return false;
    }
}

// "F and -moz-" -> the note's conditions; `named` gathers the prefix kinds named so far on the line.
bool condition(const std::string &text, Note &note, unsigned &named)
{
    std::vector<std::string> terms;
    size_t start = 0;
    // The step of 5 is the length of " and ". The terms all apply together and their prefix masks
    // intersect, so alternatives such as two different prefixes belong in separate notes.
    for (size_t at; (at = text.find(" and ", start)) != std::string::npos; start = at + 5)
        terms.push_back(trim(text.substr(start, at - start)));
    terms.push_back(trim(text.substr(start)));
    for (const std::string &term : terms) {
        if (term == "F")
            note.feature = "on";
        else if (term == "not F")
            note.feature = "off";
        else if (term == "viewport")
            note.viewport = "on";
        else if (term == "not viewport")
            note.viewport = "off";
        else if (term == "prefixed")
            note.prefixKinds &= kAllPrefixKinds & ~1u;
        else if (term == "unprefixed")
            note.prefixKinds &= 1u;
        else if (term == "any other prefix")
            note.prefixKinds &= kAllPrefixKinds & ~1u & ~named;
        else {
            bool found = false;
            for (const auto &[name, kind] : kPrefixKinds)
                if (term == name) {
                    note.prefixKinds &= 1u << kind;
                    // Remembered for later notes on the same line. After notes for "-moz-" (bit 4)
                    // and "-webkit-" (bit 8), `named` is 0x110, and "any other prefix" leaves
                    // 0x7FE & ~0x110 = 0x6EE. A note using that phrase must therefore follow the
                    // ones it excludes.
                    named |= 1u << kind;
                    found = true;
                }
            if (!found)
                return false;
        }
    }
    return true;
}

bool parseNote(std::string text, Note &note, unsigned &named)
{
    const std::string before = "(before the grammar)";
    std::string cond;
    const size_t ifAt = text.find(" if ");
    if (ifAt != std::string::npos) {
        cond = text.substr(ifAt + 4);
        text = trim(text.substr(0, ifAt));
    }
    // The marker may stand after the call or after the condition. It has to be cut out before
    // either is parsed, since both compare or split the whole of what they are given.
    for (std::string *part : {&text, &cond}) {
        const size_t at = part->find(before);
        if (at != std::string::npos) {
            note.before = true;
            part->erase(at, before.size());
            *part = trim(*part);
        }
    }
    if (!call(text, note))
        return false;
    // An empty condition is fine only when there was no " if " at all; "S(12) if (before the
    // grammar)" is refused here.
    return cond.empty() ? ifAt == std::string::npos : condition(cond, note, named);
}

// Answers the L"..." form that TextBlock::add expects. Only quotes and backslashes are escaped;
// other characters are copied as they are.
std::string literal(const std::string &ascii)
{
    std::string out = "L\"";
    for (char c : ascii)
        out += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return out + "\"";
}

}  // namespace

std::string writePropertyNotes(const std::string &file, const std::map<unsigned, std::string> &names, unsigned lastId,
                               TextBlock &texts, std::vector<std::string> &errors)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(file + ": cannot read the file");
        return {};
    }
    std::vector<std::pair<unsigned, std::vector<Note>>> lines;
    std::string text;
    unsigned previous = 0;
    for (size_t count = 1; std::getline(in, text); ++count) {
        if (!text.empty() && text.back() == '\r')
            text.pop_back();
        const std::string place = file + ":" + std::to_string(count);
        const std::string line = trim(text);
        if (line.empty() || line[0] == '#')
            continue;
        const size_t colon = line.find(": ");
        const std::vector<std::string> head = wordsOf(line.substr(0, colon == std::string::npos ? 0 : colon));
        long id = 0;
        // `id < 1` is tested before the cast, so a negative id cannot wrap round to a large
        // unsigned value.
        if (colon == std::string::npos || head.size() != 2 || !number(head[0], id) || id < 1 ||
            static_cast<unsigned long>(id) > lastId) {
            errors.push_back(place + ": expected ID NAME: NOTES");
            continue;
        }
        // Ids must strictly ascend, which also refuses a second line for the same id. The writing
        // loop below depends on it: it passes over the ids once with a single iterator.
        if (static_cast<unsigned>(id) <= previous) {
            errors.push_back(place + ": id " + head[0] + " out of order");
            continue;
        }
        previous = static_cast<unsigned>(id);
        const auto known = names.find(static_cast<unsigned>(id));
        if (known == names.end() || known->second != head[1]) {
            errors.push_back(place + ": \"" + head[1] + "\" is not the name of id " + head[0]);
            continue;
        }
        std::vector<Note> notes;
        // Starts afresh on each line, so "any other prefix" looks back only at notes of the same
        // property.
        unsigned named = 0;
        for (const std::string &part : split(line.substr(colon + 2), ';')) {
            Note note;
            if (!parseNote(part, note, named)) {
                // Goes on to the next note so that its errors are reported as well. The incomplete
                // line is still stored, but main writes no output once there are errors.
                errors.push_back(place + ": malformed note \"" + part + "\"");
                continue;
            }
            notes.push_back(note);
        }
        lines.emplace_back(static_cast<unsigned>(id), notes);
    }
    std::string out = "#include \"css/db/StylePropertyNoteRows.h\"\n\nnamespace {\n\n";
    std::string rows = "const StylePropertyNoteRow kNoteRows[] = {\n";
    std::string starts = "const uint16_t kNoteStarts[] = {\n";
    // The lists of names stay lists of pointers, as the notes pass them on; a row names its list
    // by number, 0 for none.
    std::string lists = "const wchar_t *const *const kNameLists[] = {nullptr";
    size_t row = 0, nameList = 0;
    auto line = lines.begin();
    // Writes lastId + 2 starts, so the rows of id run from kNoteStarts[id] to kNoteStarts[id + 1]
    // even for the last id. With lastId 3 and two notes on id 2 the starts are 0, 0, 0, 2, 2: id 2
    // has rows 0 and 1, and id 3 has none.
    for (unsigned id = 0; id <= lastId + 1; ++id) {
        starts += "    " + std::to_string(row) + ",\n";
        if (line == lines.end() || line->first != id)
            continue;
        for (const Note &note : line->second) {
            std::string namesRef = "0";
            if (!note.names.empty()) {
                const std::string list = "kNames" + std::to_string(nameList++);
                // Taken after the increment, because slot 0 of kNameLists is the nullptr: kNames0
                // is referred to as 1.
                namesRef = std::to_string(nameList);
                lists += ", " + list;
                out += "const wchar_t *const " + list + "[] = {";
                for (const std::string &n : note.names)
                    out += literal(n) + ", ";
                out += "nullptr};\n";
            }
            // The values are positional, so their order must match the fields of
            // StylePropertyNoteRow. "flexbox" merely fills the enumerator for kinds other than
            // "named". texts.add puts the text into the shared block, which is why main writes
            // that block after this call.
            rows += "    {StyleNoteKind::" + note.kind +
                    ", StyleNamedNote::" + (note.named.empty() ? std::string("flexbox") : note.named) + ", " +
                    (note.before ? "true" : "false") + ", StyleNoteSwitch::" + note.feature +
                    ", StyleNoteSwitch::" + note.viewport + ", " + std::to_string(note.prefixKinds) + ", " +
                    std::to_string(note.message1) + ", " + std::to_string(note.message2) + ", " +
                    std::to_string(note.number) + ", " + std::to_string(note.options) + "u, " +
                    (note.hasText ? std::to_string(texts.add(literal("property-note-" + note.text))) : "0") + ", " +
                    namesRef + "},\n";
            ++row;
        }
        ++line;
    }
    // The index is uint16_t and the final start equals `row`, so 65535 rows still fit and one more
    // does not.
    if (row > 0xFFFF || nameList >= 0xFFFF)
        errors.push_back(file + ": more notes than the index can hold");
    // `out` already holds the kNames arrays, which must be defined before kNameLists points to
    // them. The generated look-up refuses ids above lastId, which keeps its read of kNoteStarts[id
    // + 1] inside the array.
    out += "\n" + lists + "};\n\n" + rows + "};\n\n" + starts +
           "};\n\n}  // namespace\n\n"
           "const wchar_t *const *StylePropertyNoteRow::names() const { return kNameLists[namesList]; }\n\n"
           "std::span<const StylePropertyNoteRow> stylePropertyNoteRows(uint32_t id)\n{\n"
           "    if (id > " +
           std::to_string(lastId) +
           ")\n        return {};\n"
           "    return {kNoteRows + kNoteStarts[id], kNoteRows + kNoteStarts[id + 1]};\n}\n";
    return out;
}
