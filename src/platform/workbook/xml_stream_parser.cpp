/*
 * Wraps expat as a push parser: feed() passes data in pieces that fit expat's int lengths, and
 * finish() ends the document. Expat's callbacks reach the Handler through Callbacks, with element
 * and attribute names cut to their local names. A failure is kept in result_: once it is Invalid
 * or OutOfMemory, later calls return it without parsing. A handler's exception is captured, expat
 * is stopped, and parse() throws it again after XML_Parse returns.
 */
#include "platform/workbook/xml_stream_parser.h"

#include <expat.h>

#include <limits>
#include <utility>

namespace hc {

// Cuts at the first colon only: "a:b:c" -> "b:c"; a name without a colon comes back as it is.
std::string_view localName(std::string_view qualified) {
  const size_t colon = qualified.find(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

// pairs_ alternates name and value and ends with a null. The first match wins, and the view points
// into expat's buffer, so it is valid only during the start-tag callback.
std::string_view XmlStreamParser::Attributes::value(std::string_view wanted) const {
  for (const char** pair = pairs_; pair && *pair; pair += 2)
    if (localName(pair[0]) == wanted) return pair[1];
  return {};
}

// The C callbacks: a handler's exception must not unwind through expat's
// frames, so it is kept, the parser stopped, and the exception thrown again
// once expat has returned.
struct XmlStreamParser::Callbacks {
  template <typename Call>
  static void guarded(void* self, Call call) {
    auto* parser = static_cast<XmlStreamParser*>(self);
    // Once an exception is kept, further callbacks expat delivers before stopping are ignored.
    if (parser->thrown_) return;
    try {
      call(parser->handler_);
    } catch (...) {
      parser->thrown_ = std::current_exception();
      XML_StopParser(static_cast<XML_Parser>(parser->parser_), XML_FALSE);
    }
  }
  static void start(void* self, const XML_Char* name, const XML_Char** attributes) {
    guarded(self, [&](Handler& h) { h.startElement(localName(name), Attributes(attributes)); });
  }
  static void end(void* self, const XML_Char* name) {
    guarded(self, [&](Handler& h) { h.endElement(localName(name)); });
  }
  static void text(void* self, const XML_Char* text, int length) {
    guarded(self, [&](Handler& h) { h.characters(std::string_view(text, size_t(length))); });
  }
  // Any DOCTYPE stops the parse and marks the document Invalid.
  static void doctype(void* self, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* parser = static_cast<XmlStreamParser*>(self);
    parser->result_ = Result::Invalid;
    XML_StopParser(static_cast<XML_Parser>(parser->parser_), XML_FALSE);
  }
};

XmlStreamParser::XmlStreamParser(Handler& handler) : handler_(handler) {
  XML_Parser parser = XML_ParserCreate(nullptr);
  parser_ = parser;
  // With no parser, every parse() reports OutOfMemory.
  if (!parser) return;
  XML_SetUserData(parser, this);
  XML_SetElementHandler(parser, &Callbacks::start, &Callbacks::end);
  XML_SetCharacterDataHandler(parser, &Callbacks::text);
  XML_SetStartDoctypeDeclHandler(parser, &Callbacks::doctype);
}

XmlStreamParser::~XmlStreamParser() {
  if (parser_) XML_ParserFree(static_cast<XML_Parser>(parser_));
}

XmlStreamParser::Result XmlStreamParser::feed(const char* data, qsizetype size) {
  // XML_Parse takes an int length, so larger input is cut: 5 GB goes in as pieces of at most
  // INT_MAX bytes.
  constexpr qsizetype kMaxPiece = std::numeric_limits<int>::max();
  while (size > 0) {
    const int piece = int(qMin(size, kMaxPiece));
    if (const Result result = parse(data, piece, false); result != Result::Ok) return result;
    data += piece;
    size -= piece;
  }
  return Result::Ok;
}

XmlStreamParser::Result XmlStreamParser::finish() { return parse(nullptr, 0, true); }

XmlStreamParser::Result XmlStreamParser::parse(const char* data, int size, bool last) {
  if (!parser_) return Result::OutOfMemory;
  if (result_ != Result::Ok) return result_;
  const auto parser = static_cast<XML_Parser>(parser_);
  const XML_Status status = XML_Parse(parser, data, size, last ? XML_TRUE : XML_FALSE);
  // std::exchange clears thrown_ while it is thrown again, ahead of any status.
  if (thrown_) std::rethrow_exception(std::exchange(thrown_, nullptr));
  if (result_ != Result::Ok) return result_;
  if (status != XML_STATUS_OK)
    result_ = XML_GetErrorCode(parser) == XML_ERROR_NO_MEMORY ? Result::OutOfMemory
                                                              : Result::Invalid;
  return result_;
}

}  // namespace hc
