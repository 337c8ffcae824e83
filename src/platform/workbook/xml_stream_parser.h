#pragma once

#include <QtGlobal>
#include <exception>
#include <string_view>

namespace hc {

// Parses XML handed to it piece by piece, so a large part never has to be
// held whole, and reports elements by their local name (writers differ in
// the namespace prefixes they use). Document type declarations are refused:
// no spreadsheet writes one, and their entities could multiply the text.
class XmlStreamParser {
 public:
  // The name/value pairs of a start tag, as expat gives them.
  class Attributes {
   public:
    explicit Attributes(const char** pairs) : pairs_(pairs) {}
    // The value of the attribute with this local name ("id" finds "r:id");
    // empty when absent.
    std::string_view value(std::string_view localName) const;

   private:
    const char** pairs_;
  };

  class Handler {
   public:
    virtual ~Handler() = default;
    virtual void startElement(std::string_view localName, const Attributes& attributes) = 0;
    virtual void endElement(std::string_view localName) = 0;
    virtual void characters(std::string_view text) = 0;
  };

  enum class Result { Ok, Invalid, OutOfMemory };

  explicit XmlStreamParser(Handler& handler);
  ~XmlStreamParser();
  XmlStreamParser(const XmlStreamParser&) = delete;
  XmlStreamParser& operator=(const XmlStreamParser&) = delete;

  // Parses the next piece; an exception thrown by the handler passes through.
  Result feed(const char* data, qsizetype size);
  // Ends the document: Invalid when it was left incomplete.
  Result finish();

 private:
  struct Callbacks;
  Result parse(const char* data, int size, bool last);

  void* parser_ = nullptr;
  Handler& handler_;
  std::exception_ptr thrown_;
  Result result_ = Result::Ok;
};

// The part of an XML name after its prefix: "x:row" -> "row".
std::string_view localName(std::string_view qualified);

}  // namespace hc
