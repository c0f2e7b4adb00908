/*
 * Encodes a text as a QR code with ZXing and copies the module matrix into a bitmap, pixel by
 * pixel. A standard exception from the encoder becomes an empty bitmap and a false result.
 */
#include "console/messagerie/CodeQR.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <exception>

#include "CommunProduits/Affichage/Plateforme/Images.h"

namespace {

constexpr int kZoneCalme = 2;

}  // namespace

bool DessinerCodeQR(StringView ATexte, TBitmap& ABitmap) {
  ZXing::BitMatrix modules;
  try {
    // Width and height 0: the code's own size, one pixel per module.
    modules = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                  .setEncoding(ZXing::CharacterSet::UTF8)
                  .setMargin(kZoneCalme)
                  .encode(EnUtf8(ATexte), 0, 0);
  } catch (const std::exception&) {
    ABitmap.SetSize(0, 0);
    return false;
  }
  ABitmap.SetPixelFormat(pf24bit);
  // The matrix already includes the margin on both sides: a code of 21 modules gives 21 + 2 * 2 =
  // 25 pixels.
  ABitmap.SetSize(modules.width(), modules.height());
  for (int y = 0; y < modules.height(); ++y) {
    uint8_t* ligne = ABitmap.ScanLine(y);
    for (int x = 0; x < modules.width(); ++x) {
      const uint8_t niveau = modules.get(x, y) ? 0 : 0xFF;
      uint8_t* pixel = ligne + 4 * x;
      pixel[0] = pixel[1] = pixel[2] = niveau;
      pixel[3] = 0xFF;
    }
  }
  return true;
}
