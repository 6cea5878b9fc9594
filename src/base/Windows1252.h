#pragma once

#include <QString>

namespace lullet {

// The Western European Windows code page, which the settings file's character codes and the tray
// tooltip's bytes are in. Codes 0..127 are ASCII and 160..255 Latin-1; 128..159 hold the
// typographic characters. The five codes the code page leaves undefined map to the control
// characters of the same number, so every code survives a decode and encode unchanged.
char16_t fromWindows1252(unsigned char code);

// The code of a character, or 63 ("?") for one the code page lacks.
unsigned char toWindows1252(char32_t character);

// Calls `visit` with each character of `text` as a code point: a pair of surrogates is one
// character (outside the code page), not two.
template <typename Visit>
void forEachCodePoint(const QString& text, Visit&& visit) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    char32_t c = text[i].unicode();
    if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
      c = QChar::surrogateToUcs4(text[i], text[i + 1]);
      ++i;
    }
    if (!visit(c)) return;
  }
}

}  // namespace lullet
