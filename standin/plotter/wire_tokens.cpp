// What the tokenizers of both dialects share: dispatch by dialect, the job
// tokens of the printer/cutters, and parameter parsing.
#include "wire_tokens.h"

#include <algorithm>
#include <charconv>

namespace plotsim {

namespace {

constexpr char kJobPrefix[] = {'G', 'T', '\x01'};

bool IsPlainNumber(std::string_view text) {
    size_t i = 0;
    if (i < text.size() && text[i] == '-') ++i;
    size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    if (i == digits) return false;
    if (i < text.size() && text[i] == '.') {
        size_t fraction = ++i;
        while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
        if (i == fraction) return false;
    }
    return i == text.size();
}

}  // namespace

namespace {

// How many of the bytes from data[0] are plain text of a semicolon command
// begun already (no terminator, control byte or job token), at most room.
size_t PlainCommandRun(const TokenizerState& state, const char* data, size_t size) {
    if (state.partial.empty() || state.partial[0] == 'G' || state.partial.size() + 1 >= kMaxCommandBytes) return 0;
    const size_t room = std::min(size, kMaxCommandBytes - 1 - state.partial.size());
    size_t run = 0;
    while (run < room) {
        const auto code = static_cast<unsigned char>(data[run]);
        if (code < 0x20 || code >= 0x7f || code == ';') break;
        ++run;
    }
    return run;
}

}  // namespace

void FeedTokenizer(TokenizerState* state, const char* data, size_t size, std::vector<Token>* out) {
    for (size_t i = 0; i < size; ++i) {
        if (state->partial.empty()) state->partialStart = state->offset;
        if (state->dialect == Dialect::Korvel1) {
            FeedEtxByte(state, data[i], out);
        } else if (const size_t run = PlainCommandRun(*state, data + i, size - i)) {
            // Taken as one piece, as byte by byte: the command's text grows.
            state->partial.append(data + i, run);
            state->offset += run - 1;
            i += run - 1;
        } else {
            FeedSemicolonByte(state, data[i], out);
        }
        ++state->offset;
    }
}

void EndTokenizerStream(TokenizerState* state, std::vector<Token>* out) {
    if (!state->partial.empty()) EmitPartial(state, TokenKind::Unterminated, out);
}

bool ContinueJobToken(TokenizerState* state, std::vector<Token>* out) {
    const std::string& bytes = state->partial;
    size_t common = bytes.size() < 3 ? bytes.size() : 3;
    if (bytes.compare(0, common, kJobPrefix, common) != 0) return false;
    if (bytes.size() < 4) return true;
    TokenKind kind = TokenKind::BadCommand;
    if (static_cast<unsigned char>(bytes[3]) == 0x80) kind = TokenKind::JobBegin;
    if (bytes[3] == '\0') kind = TokenKind::JobEnd;
    EmitPartial(state, kind, out);
    return true;
}

bool ParseParameters(std::string_view text, std::vector<double>* params) {
    params->clear();
    if (text.empty()) return true;
    bool valid = true;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string_view field = text.substr(start, comma == std::string_view::npos ? comma : comma - start);
        if (IsPlainNumber(field)) {
            // A plain decimal number: from_chars rounds it as strtod does, without a locale.
            double value = 0;
            std::from_chars(field.data(), field.data() + field.size(), value);
            params->push_back(value);
        } else {
            valid = false;
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return valid;
}

void EmitPartial(TokenizerState* state, TokenKind kind, std::vector<Token>* out) {
    Token token;
    token.kind = kind;
    token.text = state->partial;
    token.offset = state->partialStart;
    out->push_back(std::move(token));
    state->partial.clear();
}

void TakeCommandByte(TokenizerState* state, char byte, std::vector<Token>* out) {
    const auto code = static_cast<unsigned char>(byte);
    if (code < 0x20 || code >= 0x7f) {
        Token token;
        token.kind = TokenKind::StrayByte;
        token.text.assign(1, byte);
        token.offset = state->offset;
        out->push_back(std::move(token));
        return;
    }
    state->partial.push_back(byte);
    if (state->partial.size() >= kMaxCommandBytes) EmitPartial(state, TokenKind::Unterminated, out);
}

const char* DialectName(Dialect dialect) {
    switch (dialect) {
        case Dialect::Korvel2: return "korvel2";
        case Dialect::Hpgl: return "hpgl";
        case Dialect::Korvel1: return "korvel1";
    }
    return "?";
}

bool ParseDialect(const std::string& name, Dialect* dialect) {
    for (Dialect each : {Dialect::Korvel2, Dialect::Hpgl, Dialect::Korvel1}) {
        if (name == DialectName(each)) {
            *dialect = each;
            return true;
        }
    }
    return false;
}

}  // namespace plotsim
