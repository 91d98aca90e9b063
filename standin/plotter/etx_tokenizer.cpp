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

void ParseEtxBody(std::string_view body, Token* token) {
    if (IsInternalArc(body)) {
        token->kind = TokenKind::InternalArc;
        return;
    }
    token->mnemonicLength = 1;
    token->paramsValid = ParseParameters(body.substr(1), &token->params);
}

// Handles a partial that starts with "="; false when partial is just "=".
bool ContinueEquals(TokenizerState* state, TokenSink* sink) {
    const std::string& bytes = state->partial;
    if (bytes.size() < 2) return false;
    if (bytes.size() == 2 && bytes[1] == kEtx) {
        Token& token = FreshToken(state, TokenKind::Command, state->partialStart);
        token.text = bytes;
        token.mnemonicLength = 1;
        state->partial.clear();
        sink->Take(token);
    } else if (bytes.compare(0, bytes.size(), kAreaQuery, bytes.size()) == 0) {
        if (bytes.size() == 4) EmitPartial(state, TokenKind::AreaQueryEtx, sink);
    } else {
        EmitPartial(state, TokenKind::BadCommand, sink);
    }
    return true;
}

}  // namespace

void TakeEtxCommand(TokenizerState* state, std::string_view text, TokenSink* sink) {
    const std::string_view body = text.substr(0, text.size() - 1);
    Token& token = FreshToken(state, TokenKind::Command, state->partialStart);
    token.text.assign(text);
    if (text.back() == ';') {
        token.mnemonicLength = body.size();
        token.semicolonForm = true;
    } else if (body.empty()) {
        token.kind = TokenKind::Empty;
    } else {
        ParseEtxBody(body, &token);
    }
    sink->Take(token);
}

void FeedEtxByte(TokenizerState* state, char byte, TokenSink* sink) {
    state->partial.push_back(byte);
    if (state->partial[0] == 'G' && ContinueJobToken(state, sink)) return;
    if (state->partial[0] == '=' && ContinueEquals(state, sink)) return;
    state->partial.pop_back();

    const std::string& bytes = state->partial;
    if (byte == kEtx || (byte == ';' && bytes.size() == 2 && IsCapital(bytes[0]) && IsCapital(bytes[1]))) {
        state->partial.push_back(byte);
        TakeEtxCommand(state, state->partial, sink);
        state->partial.clear();
    } else {
        TakeCommandByte(state, byte, sink);
    }
}

}  // namespace plotsim
