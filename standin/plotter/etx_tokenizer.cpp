// The ETX dialect (Korvel-1): every command ends in ETX (0x03) and its
// mnemonic is one character ("M", "D", "O", "E", "*", "="). "=" ETX is the
// initialise command (its second ETX reads as an empty command); "=" CR CR
// "U" is the area query, told apart by the byte after "=". At a boundary the
// semicolon-form queries "OI;", "ZI;" and "JO;" are accepted as well.
#include "wire_tokens.h"

namespace plotsim {

namespace {

constexpr char kEtx = '\x03';
constexpr char kAreaQuery[] = "=\r\rU";

bool IsCapital(char c) { return c >= 'A' && c <= 'Z'; }

void ParseEtxBody(const std::string& body, Token* token) {
    if (body.compare(0, 4, "ZCAA") == 0) {
        token->kind = TokenKind::InternalArc;
        return;
    }
    token->mnemonic = body.substr(0, 1);
    token->paramsValid = ParseParameters(std::string_view(body).substr(1), &token->params);
}

// Handles a partial that starts with "="; false when partial is just "=".
bool ContinueEquals(TokenizerState* state, std::vector<Token>* out) {
    const std::string& bytes = state->partial;
    if (bytes.size() < 2) return false;
    if (bytes.size() == 2 && bytes[1] == kEtx) {
        Token token;
        token.mnemonic = "=";
        token.text = bytes;
        token.offset = state->partialStart;
        state->partial.clear();
        out->push_back(std::move(token));
    } else if (bytes.compare(0, bytes.size(), kAreaQuery, bytes.size()) == 0) {
        if (bytes.size() == 4) EmitPartial(state, TokenKind::AreaQueryEtx, out);
    } else {
        EmitPartial(state, TokenKind::BadCommand, out);
    }
    return true;
}

}  // namespace

void FeedEtxByte(TokenizerState* state, char byte, std::vector<Token>* out) {
    state->partial.push_back(byte);
    if (state->partial[0] == 'G' && ContinueJobToken(state, out)) return;
    if (state->partial[0] == '=' && ContinueEquals(state, out)) return;
    state->partial.pop_back();

    const std::string& bytes = state->partial;
    if (byte == kEtx || (byte == ';' && bytes.size() == 2 && IsCapital(bytes[0]) && IsCapital(bytes[1]))) {
        Token token;
        token.offset = state->partialStart;
        token.text = bytes + byte;
        if (byte == ';') {
            token.mnemonic = bytes;
            token.semicolonForm = true;
        } else if (bytes.empty()) {
            token.kind = TokenKind::Empty;
        } else {
            ParseEtxBody(bytes, &token);
        }
        state->partial.clear();
        out->push_back(std::move(token));
    } else {
        TakeCommandByte(state, byte, out);
    }
}

}  // namespace plotsim
