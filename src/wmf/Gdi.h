/*
 * Gives names to the numbers found in metafile records, with no logic of its own. The enums are
 * unscoped, so their values compare directly with integers read from a file, as readLayout() does
 * with kDibPalColors. The values belong to the file format and must not be renumbered.
 */
#pragma once

#include <QtGlobal>

// Numbers that Windows metafiles use: record function codes and the GDI constants their
// parameters carry.
namespace lullet::wmf::gdi {

// In records such as kLineTo (0x0213) and kArc (0x0817) the high byte counts the 16-bit
// parameters, two and eight. It cannot serve to size a record: kCreatePenIndirect (0x02FA) carries
// a five-word pen.
enum Function : quint16 {
  kEof = 0x0000,
  kSaveDc = 0x001E,
  kRealizePalette = 0x0035,
  kSetPalEntries = 0x0037,
  kCreatePalette = 0x00F7,
  kSetBkMode = 0x0102,
  kSetMapMode = 0x0103,
  kSetRop2 = 0x0104,
  kSetRelAbs = 0x0105,
  kSetPolyFillMode = 0x0106,
  kSetStretchBltMode = 0x0107,
  kSetTextCharExtra = 0x0108,
  kRestoreDc = 0x0127,
  kInvertRegion = 0x012A,
  kPaintRegion = 0x012B,
  kSelectClipRegion = 0x012C,
  kSelectObject = 0x012D,
  kSetTextAlign = 0x012E,
  kResizePalette = 0x0139,
  kDibCreatePatternBrush = 0x0142,
  kSetLayout = 0x0149,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kSetBkColor = 0x0201,
  kSetTextColor = 0x0209,
  kSetTextJustification = 0x020A,
  kSetWindowOrg = 0x020B,
  kSetWindowExt = 0x020C,
  kSetViewportOrg = 0x020D,
  kSetViewportExt = 0x020E,
  kOffsetWindowOrg = 0x020F,
  kOffsetViewportOrg = 0x0211,
  kLineTo = 0x0213,
  kMoveTo = 0x0214,
  kOffsetClipRgn = 0x0220,
  kFillRegion = 0x0228,
  kSetMapperFlags = 0x0231,
  kSelectPalette = 0x0234,
  kCreatePenIndirect = 0x02FA,
  kCreateFontIndirect = 0x02FB,
  kCreateBrushIndirect = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kScaleWindowExt = 0x0410,
  kScaleViewportExt = 0x0412,
  kExcludeClipRect = 0x0415,
  kIntersectClipRect = 0x0416,
  kEllipse = 0x0418,
  kFloodFill = 0x0419,
  kFrameRegion = 0x0429,
  kRectangle = 0x041B,
  kSetPixel = 0x041F,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kExtFloodFill = 0x0548,
  kRoundRect = 0x061C,
  kPatBlt = 0x061D,
  kEscape = 0x0626,
  kCreateRegion = 0x06FF,
  kArc = 0x0817,
  kPie = 0x081A,
  kChord = 0x0830,
  kBitBlt = 0x0922,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kStretchBlt = 0x0B23,
  kDibStretchBlt = 0x0B41,
  kSetDibToDev = 0x0D33,
  kStretchDib = 0x0F43,
};

enum MapMode {
  kMmText = 1,
  kMmLoMetric = 2,
  kMmHiMetric = 3,
  kMmLoEnglish = 4,
  kMmHiEnglish = 5,
  kMmTwips = 6,
  kMmIsotropic = 7,
  kMmAnisotropic = 8,
};

enum BkMode { kTransparent = 1, kOpaque = 2 };
enum PolyFillMode { kAlternate = 1, kWinding = 2 };

// The modes run from 1 to 16 but not all are named, so a file may hold a value without a name
// here, such as 2.
enum Rop2 {
  kR2Black = 1,
  kR2NotCopyPen = 4,
  kR2Not = 6,
  kR2XorPen = 7,
  kR2MaskPen = 9,
  kR2Nop = 11,
  kR2CopyPen = 13,
  kR2MergePen = 15,
  kR2White = 16,
};

// Style, end cap and join share one number and need their masks: 0x2102 is a dotted pen with
// square caps and mitred joins. Zero cap or join bits mean round.
enum PenStyle {
  kPsSolid = 0,
  kPsDash = 1,
  kPsDot = 2,
  kPsDashDot = 3,
  kPsDashDotDot = 4,
  kPsNull = 5,
  kPsInsideFrame = 6,
  kPsAlternate = 8,
  kPsStyleMask = 0x000F,
  kPsEndCapMask = 0x0F00,
  kPsEndCapSquare = 0x0100,
  kPsEndCapFlat = 0x0200,
  kPsJoinMask = 0xF000,
  kPsJoinBevel = 0x1000,
  kPsJoinMiter = 0x2000,
};

enum BrushStyle {
  kBsSolid = 0,
  kBsNull = 1,
  kBsHatched = 2,
  kBsPattern = 3,
  kBsDibPattern = 5,
  kBsDibPatternPt = 6,
};

enum HatchStyle {
  kHsHorizontal = 0,
  kHsVertical = 1,
  kHsFDiagonal = 2,
  kHsBDiagonal = 3,
  kHsCross = 4,
  kHsDiagCross = 5,
};

// kTaCenter contains the kTaRight bit and kTaBaseline the kTaBottom bit, so mask first and compare
// whole values; testing single bits would take centred text for right-aligned.
enum TextAlign {
  kTaUpdateCp = 0x0001,
  kTaRight = 0x0002,
  kTaCenter = 0x0006,
  kTaHorizontalMask = 0x0006,
  kTaBottom = 0x0008,
  kTaBaseline = 0x0018,
  kTaVerticalMask = 0x0018,
};

enum ExtTextOutOptions {
  kEtoOpaque = 0x0002,
  kEtoClipped = 0x0004,
  kEtoGlyphIndex = 0x0010,
  kEtoPdy = 0x2000,
};

enum ColorUsage { kDibRgbColors = 0, kDibPalColors = 1 };

// Raster operations of the bitmap records (the full 32-bit codes).
enum RasterOp : quint32 {
  // Bits 16 to 23 are the operation's truth table, with 0xCC for the source and 0xAA for the
  // destination: kSrcAnd has 0xCC & 0xAA = 0x88.
  kSrcCopy = 0x00CC0020,
  kSrcPaint = 0x00EE0086,
  kSrcAnd = 0x008800C6,
  kSrcInvert = 0x00660046,
  kNotSrcCopy = 0x00330008,
  kDstInvert = 0x00550009,
  kPatCopy = 0x00F00021,
  kPatInvert = 0x005A0049,
  kBlackness = 0x00000042,
  kWhiteness = 0x00FF0062,
};

}  // namespace lullet::wmf::gdi
