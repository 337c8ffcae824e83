/*
 * HTML building blocks for the pages. escapeHtml is for text in content or quoted attributes, and
 * urlValue is for query values. htmlPage wraps a body into a whole document with the branding
 * footer. styleSheet holds the CSS served at /style.css. htmlPage escapes the title and the
 * branding, but inserts the body as it is, so callers must escape what goes into it.
 */
#include "web/html.h"

#include <QUrl>

namespace hc::web {

QString escapeHtml(const QString& text) {
  QString out;
  // The output is at least as long as the input; each escape makes it longer.
  out.reserve(text.size());
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '&': out += u"&amp;"_qs; break;
      case '<': out += u"&lt;"_qs; break;
      case '>': out += u"&gt;"_qs; break;
      case '"': out += u"&quot;"_qs; break;
      // The single quote is escaped so a value cannot end a single-quoted attribute either.
      case '\'': out += u"&#39;"_qs; break;
      default: out += c;
    }
  }
  return out;
}

// Everything except unreserved ASCII is percent-encoded from UTF-8, so the Latin-1 conversion
// loses nothing. For example, a space becomes %20 and each Chinese character becomes three %XX
// groups.
QString urlValue(const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); }

QString htmlPage(const WebBranding& b, const QString& title, const QString& body) {
  QString foot = u"<p class=\"firm\">"_qs + escapeHtml(b.firmName) + u"</p>"_qs;
  // An empty counter address or telephone leaves its line out; the firm name line is always
  // written.
  if (!b.counterAddress.isEmpty()) foot += u"<p>收费柜台："_qs + escapeHtml(b.counterAddress) + u"</p>"_qs;
  if (!b.telephone.isEmpty()) foot += u"<p>电话："_qs + escapeHtml(b.telephone) + u"</p>"_qs;
  // The multi-argument arg() substitutes all markers in one pass, so a "%1" inside the body or
  // title is not replaced again. %2 fills both the title and the header link.
  return u"<!DOCTYPE html>\n<html lang=\"zh-CN\"><head><meta charset=\"utf-8\">"
         u"<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
         u"<meta name=\"referrer\" content=\"no-referrer\">"
         u"<title>%1 - %2</title><link rel=\"stylesheet\" href=\"/style.css\"></head>\n"
         u"<body><header><a href=\"/\">%2</a></header><main><h1>%1</h1>\n%3</main>\n"
         u"<footer>%4</footer></body></html>\n"_qs.arg(escapeHtml(title), escapeHtml(b.firmName), body, foot);
}

const QByteArray& styleSheet() {
  // Built once on first use and returned by reference for every request. The
  // Content-Security-Policy allows only style-src 'self', so all styling must live in this sheet
  // rather than inline.
  static const QByteArray css =
      "*{box-sizing:border-box}"
      "body{margin:0;font:16px/1.5 \"WenQuanYi Micro Hei\",\"Noto Sans CJK SC\",sans-serif;color:#222;background:#f4f6f8}"
      "header{background:#b3261e;padding:.6em 1em}header a{color:#fff;text-decoration:none;font-weight:bold}"
      "main{max-width:40em;margin:0 auto;padding:1em}"
      "h1{font-size:1.3em;margin:.2em 0 .6em}h2{font-size:1.1em;margin:1.2em 0 .4em}"
      "section{background:#fff;border-radius:8px;padding:.8em 1em;margin:0 0 1em;box-shadow:0 1px 2px #0002}"
      "section h2:first-child{margin-top:0}"
      "label{display:block;margin:.6em 0 .2em}"
      "input[type=text]{width:100%;font-size:1.1em;padding:.5em;border:1px solid #aaa;border-radius:6px}"
      "button{width:100%;margin-top:1em;font-size:1.1em;padding:.6em;border:0;border-radius:6px;background:#b3261e;color:#fff}"
      ".choices{list-style:none;padding:0;margin:0;display:flex;flex-wrap:wrap;gap:.5em}"
      ".choices a{display:block;padding:.5em .9em;border:1px solid #b3261e;border-radius:6px;color:#b3261e;text-decoration:none}"
      ".path a{color:#b3261e}"
      ".notice{background:#fff3cd;border-left:4px solid #e0a800;padding:.6em 1em;margin:0 0 1em}"
      ".total{font-size:1.4em;font-weight:bold;color:#b3261e}"
      "table{width:100%;border-collapse:collapse;font-size:.95em}th,td{text-align:left;padding:.35em .3em;border-bottom:1px solid #ddd}"
      "td.money,th.money{text-align:right;white-space:nowrap}"
      "dl{display:grid;grid-template-columns:auto 1fr;gap:.2em 1em;margin:0}dt{color:#666}dd{margin:0}"
      "footer{max-width:40em;margin:0 auto;padding:1em;color:#555;font-size:.9em}footer p{margin:.2em 0}\n";
  return css;
}

}  // namespace hc::web
