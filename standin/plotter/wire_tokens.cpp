// What the tokenizers of both dialects share: dispatch by dialect, the
// whole commands taken straight from the bytes read, the job tokens of the
// printer/cutters, and parameter parsing.
#include "wire_tokens.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace plotsim {

namespace {

constexpr char kJobPrefix[] = {'G', 'T', '\x01'};
constexpr char kEtx = '\x03';

// Takes the decimal digits from p on into mantissa; where they end.
const char* TakeDigits(const char* p, const char* end, uint64_t* mantissa) {
    uint64_t value = *mantissa;
    for (unsigned digit; p < end && (digit = static_cast<unsigned char>(*p) - 48u) <= 9; ++p)
        value = value * 10 + digit;
    *mantissa = value;
    return p;
}
bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }
bool IsControlOrBinary(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code < 0x20 || code >= 0x7f;
}

// The powers of ten a double holds exactly.
constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// Reads -?digits[.digits] from p on; where it stopped, or null when no such
// number starts at p. The value is rounded as strtod rounds it, without a
// locale: a mantissa and a power of ten that are both exact give it by one
// division; any other goes through from_chars.
const char* ReadPlainNumber(const char* p, const char* end, double* value) {
    const char* const start = p;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    // Digits past the 19th wrap the mantissa around; such a number takes from_chars.
    uint64_t mantissa = 0;
    const char* const whole = p;
    p = TakeDigits(p, end, &mantissa);
    if (p == whole) return nullptr;
    size_t fraction = 0;
    if (p < end && *p == '.') {
        const char* const first = ++p;
        p = TakeDigits(p, end, &mantissa);
        fraction = static_cast<size_t>(p - first);
        if (fraction == 0) return nullptr;
    }
    const size_t digits = static_cast<size_t>(p - whole) - (fraction > 0 ? 1 : 0);
    if (digits <= 19 && mantissa <= (uint64_t{1} << 53) && fraction < std::size(kExactPowersOfTen)) {
        const double magnitude = static_cast<double>(mantissa) / kExactPowersOfTen[fraction];
        *value = negative ? -magnitude : magnitude;
    } else {
        std::from_chars(start, p, *value);
    }
    return p;
}

// How many of the bytes from data[0] are plain text of a semicolon command
// begun already (no terminator, control byte or job token), at most room.
size_t PlainCommandRun(const TokenizerState& state, const char* data, size_t size) {
    if (state.partial.empty() || state.partial[0] == 'G' || state.partial.size() + 1 >= kMaxCommandBytes) return 0;
    const size_t room = std::min(size, kMaxCommandBytes - 1 - state.partial.size());
    size_t run = 0;
    while (run < room && data[run] != ';' && !IsControlOrBinary(data[run])) ++run;
    return run;
}

// Whether any of the size bytes from data[0] is a control or non-ASCII
// byte, eight at a time.
bool HasControlOrBinary(const char* data, size_t size) {
    constexpr uint64_t kOnes = 0x0101010101010101, kHighs = 0x8080808080808080;
    size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        uint64_t word;
        std::memcpy(&word, data + i, sizeof word);
        // A byte below 0x20, or above 0x7e (its high bit set once 1 is added, or already set).
        const uint64_t below = (word - 0x20 * kOnes) & ~word & kHighs;
        const uint64_t above = ((word + kOnes) | word) & kHighs;
        if ((below | above) != 0) return true;
    }
    for (; i < size; ++i) {
        if (IsControlOrBinary(data[i])) return true;
    }
    return false;
}

// At a boundary: the length, terminator included, of a whole semicolon
// command that starts at data[0] and that the byte steps would read as one
// command (no job token, control byte or cut-off); 0 when there is none.
size_t WholeSemicolonCommand(const char* data, size_t size) {
    if (data[0] == 'G') return 0;
    const size_t limit = std::min(size, kMaxCommandBytes);
    const void* terminator = std::memchr(data, ';', limit);
    if (terminator == nullptr) return 0;
    const size_t body = static_cast<size_t>(static_cast<const char*>(terminator) - data);
    return HasControlOrBinary(data, body) ? 0 : body + 1;
}

// The same for Korvel-1: a body ends at ETX, or at ';' after two capitals.
size_t WholeEtxCommand(const char* data, size_t size) {
    if (data[0] == 'G' || data[0] == '=') return 0;
    const size_t limit = std::min(size, kMaxCommandBytes);
    for (size_t i = 0; i < limit; ++i) {
        if (data[i] == kEtx) return i + 1;
        if (data[i] == ';' && i == 2 && IsCapital(data[0]) && IsCapital(data[1])) return i + 1;
        if (IsControlOrBinary(data[i])) return 0;
    }
    return 0;
}

struct VectorSink final : TokenSink {
    explicit VectorSink(std::vector<Token>* tokens) : out(tokens) {}
    void Take(const Token& token) override { out->push_back(token); }
    std::vector<Token>* out;
};

}  // namespace

void FeedTokenizer(TokenizerState* state, const char* data, size_t size, TokenSink* sink) {
    const bool etx = state->dialect == Dialect::Korvel1;
    size_t i = 0;
    while (i < size) {
        if (state->partial.empty()) {
            state->partialStart = state->offset;
            // A whole command in the bytes: taken from them, as byte by byte.
            const size_t length = etx ? WholeEtxCommand(data + i, size - i) : WholeSemicolonCommand(data + i, size - i);
            if (length > 0) {
                const std::string_view text(data + i, length);
                if (etx) {
                    TakeEtxCommand(state, text, sink);
                } else {
                    TakeSemicolonCommand(state, text, sink);
                }
                i += length;
                state->offset += length;
                continue;
            }
        } else if (!etx) {
            if (const size_t run = PlainCommandRun(*state, data + i, size - i)) {
                // Taken as one piece, as byte by byte: the command's text grows.
                state->partial.append(data + i, run);
                state->offset += run;
                i += run;
                continue;
            }
        }
        if (etx) {
            FeedEtxByte(state, data[i], sink);
        } else {
            FeedSemicolonByte(state, data[i], sink);
        }
        ++state->offset;
        ++i;
    }
}

void FeedTokenizer(TokenizerState* state, const char* data, size_t size, std::vector<Token>* out) {
    VectorSink sink(out);
    FeedTokenizer(state, data, size, &sink);
}

void EndTokenizerStream(TokenizerState* state, TokenSink* sink) {
    if (!state->partial.empty()) EmitPartial(state, TokenKind::Unterminated, sink);
}

void EndTokenizerStream(TokenizerState* state, std::vector<Token>* out) {
    VectorSink sink(out);
    EndTokenizerStream(state, &sink);
}

Token& FreshToken(TokenizerState* state, TokenKind kind, size_t offset) {
    Token& token = state->scratch;
    token.kind = kind;
    token.mnemonicLength = 0;
    token.params.clear();
    token.paramsValid = true;
    token.semicolonForm = false;
    token.text.clear();
    token.offset = offset;
    return token;
}

bool ContinueJobToken(TokenizerState* state, TokenSink* sink) {
    const std::string& bytes = state->partial;
    size_t common = bytes.size() < 3 ? bytes.size() : 3;
    if (bytes.compare(0, common, kJobPrefix, common) != 0) return false;
    if (bytes.size() < 4) return true;
    TokenKind kind = TokenKind::BadCommand;
    if (static_cast<unsigned char>(bytes[3]) == 0x80) kind = TokenKind::JobBegin;
    if (bytes[3] == '\0') kind = TokenKind::JobEnd;
    EmitPartial(state, kind, sink);
    return true;
}

bool IsInternalArc(std::string_view body) {
    // Byte by byte: shorter than a call to compare.
    return body.size() >= 4 && body[0] == 'Z' && body[1] == 'C' && body[2] == 'A' && body[3] == 'A';
}

bool ParseParameters(std::string_view text, std::vector<double>* params) {
    params->clear();
    if (text.empty()) return true;
    bool valid = true;
    const char* p = text.data();
    const char* const end = p + text.size();
    for (;;) {
        // Each comma-separated field is one number, or makes the parameters invalid.
        double value = 0;
        const char* stop = ReadPlainNumber(p, end, &value);
        if (stop != nullptr && (stop == end || *stop == ',')) {
            params->push_back(value);
            p = stop;
        } else {
            valid = false;
            p = std::find(p, end, ',');
        }
        if (p == end) break;
        ++p;
    }
    return valid;
}

void EmitPartial(TokenizerState* state, TokenKind kind, TokenSink* sink) {
    Token& token = FreshToken(state, kind, state->partialStart);
    token.text.assign(state->partial);
    state->partial.clear();
    sink->Take(token);
}

void TakeCommandByte(TokenizerState* state, char byte, TokenSink* sink) {
    if (IsControlOrBinary(byte)) {
        Token& token = FreshToken(state, TokenKind::StrayByte, state->offset);
        token.text.assign(1, byte);
        sink->Take(token);
        return;
    }
    state->partial.push_back(byte);
    if (state->partial.size() >= kMaxCommandBytes) EmitPartial(state, TokenKind::Unterminated, sink);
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
