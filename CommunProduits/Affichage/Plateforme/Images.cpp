/*
 * Holds pictures as a QImage inside a TSurface, and loads, saves, converts and draws them. Loading
 * from a file or a resource ends in LoadFromStream, which decodes the bytes and then calls the
 * class's Adopter to bring the pixels to the format it works in. Image lists keep one surface per
 * entry, cut or scaled to the list's size, and TDragImageList adds the choice of entry that a drag
 * shows.
 */
#include "CommunProduits/Affichage/Plateforme/Images.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

#include "CommunProduits/Affichage/Plateforme/CompteursRessources.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"
#include "CommunProduits/Affichage/Plateforme/Reechantillonnage.h"

namespace {

QImage::Format FormatQt(TPixelFormat AFormat) {
  return AFormat == pf24bit ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

// The surface is created once and only its Image is replaced afterwards; a bitmap's canvas keeps a
// pointer to it.
TGraphic::TGraphic() : FSurface(std::make_unique<TSurface>()) {}

TGraphic::~TGraphic() = default;

int32_t TGraphic::GetWidth() const { return FSurface->Image.width(); }
int32_t TGraphic::GetHeight() const { return FSurface->Image.height(); }
bool TGraphic::GetEmpty() const { return FSurface->Image.isNull(); }

void TGraphic::LoadFromStream(TFlux& AFlux) {
  QByteArray octets(static_cast<qsizetype>(AFlux.OctetsRestants()), Qt::Uninitialized);
  // Trims the buffer to what was really read, which may be less than the stream announced.
  octets.resize(
      static_cast<qsizetype>(AFlux.Lire(octets.data(), static_cast<size_t>(octets.size()))));
  QImage image;
  // Qt recognises the format from the data; Format() only names the expected one in the message. A
  // failed decode throws before the current picture is touched.
  if (!image.loadFromData(octets))
    throw EInvalidGraphic(u"Image non valide (" + DepuisLatin1(Format()) + u" attendu)");
  FSurface->Image = std::move(image);
  Adopter();
}

void TGraphic::SaveToStream(TFlux& AFlux) const {
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  // Encodes into memory first, so a failure or an empty picture throws with nothing written to the
  // stream.
  if (GetEmpty() || !FSurface->Image.save(&tampon, Format(), Qualite()))
    throw EInvalidGraphic(u"Impossible d'écrire l'image " + DepuisLatin1(Format()));
  AFlux.Ecrire(octets.constData(), static_cast<size_t>(octets.size()));
}

void TGraphic::LoadFromFile(StringView AChemin) {
  QFile fichier(EnQString(AChemin));
  if (!fichier.open(QIODevice::ReadOnly))
    throw EInvalidGraphic(u"Impossible d'ouvrir le fichier " + String(AChemin));
  const QByteArray octets = fichier.readAll();
  TFluxMemoire flux(TBytes(octets.begin(), octets.end()));
  LoadFromStream(flux);
}

void TGraphic::SaveToFile(StringView AChemin) const {
  TFluxMemoire flux;
  // Encoding comes before the file is opened for writing, so a picture that can't be encoded
  // leaves an existing file as it was.
  SaveToStream(flux);
  QFile fichier(EnQString(AChemin));
  const auto& octets = flux.Octets();
  if (!fichier.open(QIODevice::WriteOnly) ||
      fichier.write(reinterpret_cast<const char*>(octets.data()),
                    static_cast<qint64>(octets.size())) != static_cast<qint64>(octets.size()))
    throw EInvalidGraphic(u"Impossible d'écrire le fichier " + String(AChemin));
}

void TGraphic::LoadFromResourceName(HINSTANCE AInstance, StringView ANom) {
  TResourceStream flux(AInstance, ANom, TypeRessource());
  LoadFromStream(flux);
}

void TGraphic::Assign(const TGraphic& ASource) {
  // QImage shares its pixels until one side writes, so this is cheap; Adopter then converts to
  // this class's own format.
  FSurface->Image = ASource.FSurface->Image;
  FTransparent = ASource.FTransparent;
  Adopter();
}

class TBitmap::TCanvasBitmap final : public TCanvas {
 public:
  explicit TCanvasBitmap(TSurface& ASurface) { SetSurface(&ASurface); }
};

// The base class has already made the surface when the canvas binds to it. The count raised here
// is lowered in the destructor.
TBitmap::TBitmap() : FCanvas(std::make_unique<TCanvasBitmap>(Surface())) { CompterObjetsGdi(1); }

TBitmap::~TBitmap() { CompterObjetsGdi(-1); }

TCanvas* TBitmap::GetCanvas() { return FCanvas.get(); }

void TBitmap::SetPixelFormat(TPixelFormat AFormat) {
  FPixelFormat = AFormat;
  // An empty bitmap only remembers the format, which SetSize uses when it creates the pixels.
  if (!GetEmpty()) Surface().Image.convertTo(FormatQt(FPixelFormat));
}

// Keeps the old pixels at the top left and fills new area with white: going from 10x10 to 20x5
// keeps the top five rows and adds ten white columns. A size of zero or less empties the bitmap.
void TBitmap::SetSize(int32_t AWidth, int32_t AHeight) {
  QImage& image = Surface().Image;
  if (AWidth <= 0 || AHeight <= 0) {
    image = QImage();
    return;
  }
  QImage nouvelle(AWidth, AHeight, FormatQt(FPixelFormat));
  nouvelle.fill(Qt::white);
  // The painter is a temporary, so it has finished with the new image before that image is moved.
  QPainter(&nouvelle).drawImage(0, 0, image);
  image = std::move(nouvelle);
}

// Gives null outside the rows. The pointer holds only until the image is replaced, for instance by
// SetSize or a load.
uint8_t* TBitmap::ScanLine(int32_t AY) {
  QImage& image = Surface().Image;
  return AY >= 0 && AY < image.height() ? image.scanLine(AY) : nullptr;
}

TColor TBitmap::GetTransparentColor() const {
  if (FTransparentColor != clDefault || GetEmpty()) return FTransparentColor;
  // With no colour set, the bottom left pixel decides which colour is transparent.
  return DepuisQRgb(Surface().Image.pixel(0, GetHeight() - 1));
}

// Gives the surface itself, or a masked copy when the bitmap is transparent. The copy is rebuilt
// on each such call in the same FMasquee, so a reference kept from an earlier call sees the new
// pixels.
const TSurface& TBitmap::SurfaceAffichee() const {
  if (!GetTransparent() || GetEmpty()) return Surface();
  if (!FMasquee) FMasquee = std::make_unique<TSurface>();
  const QRgb transparente = EnQColor(GetTransparentColor()).rgb();
  QImage& image = FMasquee->Image;
  image = Surface().Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < image.height(); ++y) {
    // Pixels are compared with their alpha forced to 255, as QColor::rgb() gives it; a match
    // becomes 0, fully transparent in premultiplied form.
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if ((ligne[x] | 0xFF000000u) == transparente) ligne[x] = 0;
  }
  return *FMasquee;
}

void TBitmap::Adopter() {
  QImage& image = Surface().Image;
  if (image.isNull()) return;
  // A picture with alpha makes a 32-bit bitmap, as the platform's DIB does.
  FPixelFormat = image.hasAlphaChannel() ? pf32bit : pf24bit;
  image.convertTo(FormatQt(FPixelFormat));
}

void TPngImage::Adopter() { Surface().Image.convertTo(QImage::Format_ARGB32_Premultiplied); }

void TJPEGImage::Adopter() { Surface().Image.convertTo(QImage::Format_RGB32); }

// Redimensionner reads these pixels as 32-bit words, so it relies on this conversion after each
// load.
void TWICImage::Adopter() { Surface().Image.convertTo(QImage::Format_ARGB32_Premultiplied); }

// Reports failure by its result rather than by an exception, and the picture is unchanged unless
// S_OK is returned.
HRESULT TWICImage::Redimensionner(int32_t ALargeur, int32_t AHauteur, int AMode) {
  constexpr int32_t kCoteMaximal = 32767;
  if (GetEmpty() || ALargeur <= 0 || AHauteur <= 0 || ALargeur > kCoteMaximal ||
      AHauteur > kCoteMaximal || AMode < 0 || AMode > 4)
    return E_INVALIDARG;
  // The resampler's working rows: 16 bytes a pixel at the larger of both sizes.
  constexpr int64_t kOctetsMaximum = int64_t{1} << 30;
  // The larger width and the larger height are taken separately, in 64 bits: 10000x100 resized to
  // 100x10000 counts as 10000x10000x16 bytes and is refused, while 8192x8192 is exactly the limit
  // and passes.
  if (int64_t{std::max(ALargeur, GetWidth())} * std::max(AHauteur, GetHeight()) * 16 >
      kOctetsMaximum)
    return E_OUTOFMEMORY;
  QImage cible(ALargeur, AHauteur, QImage::Format_ARGB32_Premultiplied);
  if (cible.isNull()) return E_OUTOFMEMORY;
  const QImage& source = Surface().Image;
  // Rows of both images are whole pixels with no padding at 32 bits.
  Reechantillonner(
      {reinterpret_cast<const uint32_t*>(source.constBits()), source.width(), source.height()},
      std::span<uint32_t>(reinterpret_cast<uint32_t*>(cible.bits()),
                          static_cast<size_t>(ALargeur) * AHauteur),
      ALargeur, AHauteur, static_cast<TModeInterpolation>(AMode));
  // Replaced only now, since source refers to this same image.
  Surface().Image = std::move(cible);
  return S_OK;
}

void TIcon::Adopter() { Surface().Image.convertTo(QImage::Format_ARGB32_Premultiplied); }

TPicture::TPicture() = default;

TPicture::~TPicture() = default;

TBitmap* TPicture::GetBitmap() {
  // A graphic of another class is destroyed and replaced by an empty bitmap, so pointers to it end
  // here.
  if (!dynamic_cast<TBitmap*>(FGraphic.get())) FGraphic = std::make_unique<TBitmap>();
  return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::LoadFromFile(StringView AChemin) {
  const QString extension = QFileInfo(EnQString(AChemin)).suffix().toLower();
  std::unique_ptr<TGraphic> graphique;
  if (extension == "bmp")
    graphique = std::make_unique<TBitmap>();
  else if (extension == "png")
    graphique = std::make_unique<TPngImage>();
  else if (extension == "jpg" || extension == "jpeg")
    graphique = std::make_unique<TJPEGImage>();
  else if (extension == "ico")
    graphique = std::make_unique<TIcon>();
  else
    throw EInvalidGraphic(u"Extension de fichier image inconnue (" + DepuisQString(extension) +
                          u")");
  // Loads into the new object first; if this throws, the current graphic stays.
  graphique->LoadFromFile(AChemin);
  FGraphic = std::move(graphique);
}

void TPicture::SaveToFile(StringView AChemin) const {
  if (!FGraphic) throw EInvalidGraphic(u"Image vide");
  FGraphic->SaveToFile(AChemin);
}

TImageList::TImageList(int32_t AWidth, int32_t AHeight) : FWidth(AWidth), FHeight(AHeight) {}

TImageList::~TImageList() = default;

void TImageList::Clear() { FImages.clear(); }

void TImageList::SetSize(int32_t AWidth, int32_t AHeight) {
  FWidth = AWidth;
  FHeight = AHeight;
  // Entries are stored at the list's size, so a new size empties the list.
  Clear();
}

namespace {

// Cuts or pads to the list's size from the top left, without scaling; uncovered area stays
// transparent.
QImage PartieDeTaille(const TBitmap& AImage, int32_t ALargeur, int32_t AHauteur) {
  QImage image(ALargeur, AHauteur, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter(&image).drawImage(0, 0, AImage.Surface().Image);
  return image;
}

}  // namespace

int32_t TImageList::Add(TBitmap* AImage, TBitmap* AMask) {
  if (!AImage || AImage->GetEmpty()) return -1;
  QImage image = PartieDeTaille(*AImage, FWidth, FHeight);
  // Any mask pixel that isn't black makes the image's pixel transparent. Where the mask is smaller
  // than the entry, the pixels beyond it are kept.
  if (AMask && !AMask->GetEmpty())
    for (int y = 0; y < std::min(FHeight, AMask->GetHeight()); ++y)
      for (int x = 0; x < std::min(FWidth, AMask->GetWidth()); ++x)
        if ((AMask->Surface().Image.pixel(x, y) & 0xFFFFFF) != 0) image.setPixel(x, y, 0);
  FImages.push_back(std::make_unique<TSurface>(TSurface{std::move(image)}));
  return GetCount() - 1;
}

int32_t TImageList::AddMasked(TBitmap* AImage, TColor AMaskColor) {
  if (!AImage || AImage->GetEmpty()) return -1;
  QImage image = PartieDeTaille(*AImage, FWidth, FHeight);
  // The colour carries alpha 255 and the whole value is compared, so only fully opaque pixels of
  // exactly this colour are cleared.
  const QRgb masque = EnQColor(AMaskColor).rgb();
  for (int y = 0; y < image.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x)
      if (ligne[x] == masque) ligne[x] = 0;
  }
  FImages.push_back(std::make_unique<TSurface>(TSurface{std::move(image)}));
  return GetCount() - 1;
}

int32_t TImageList::AddImage(const TImageList& ASource, int32_t AIndex) {
  if (AIndex < 0 || AIndex >= ASource.GetCount()) return -1;
  // Unlike Add, an entry of another size is scaled, not cut: 32x16 put in a 16x16 list is squeezed
  // in width.
  const QImage& image = ASource.FImages[AIndex]->Image;
  FImages.push_back(std::make_unique<TSurface>(TSurface{
      image.size() == QSize(FWidth, FHeight)
          ? image.copy()
          : image.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)}));
  return GetCount() - 1;
}

void TImageList::Draw(TCanvas* ACanvas, int32_t AX, int32_t AY, int32_t AIndex,
                      bool AEnabled) const {
  if (!ACanvas || !ACanvas->HandleAllocated() || AIndex < 0 || AIndex >= GetCount()) return;
  const QImage& image = FImages[static_cast<size_t>(AIndex)]->Image;
  TPeintre peintre(*ACanvas);
  if (AEnabled) {
    peintre->drawImage(QPoint(AX, AY), image);
    return;
  }
  // Disabled: the luminance, at half opacity; the alpha kept.
  QImage gris = image.copy();
  for (int y = 0; y < gris.height(); ++y) {
    auto* ligne = reinterpret_cast<QRgb*>(gris.scanLine(y));
    for (int x = 0; x < gris.width(); ++x) {
      const QRgb p = ligne[x];
      // Weights add up to 1000 and 500 rounds: opaque pure red gives (255 * 299 + 500) / 1000 =
      // 76. As premultiplied channels never exceed the alpha, the grey doesn't either, and the
      // pixel stays valid.
      const int l = (qRed(p) * 299 + qGreen(p) * 587 + qBlue(p) * 114 + 500) / 1000;
      ligne[x] = qRgba(l, l, l, qAlpha(p));
    }
  }
  peintre->setOpacity(0.5);
  peintre->drawImage(QPoint(AX, AY), gris);
}

bool TDragImageList::SetDragImage(int32_t AIndex, int32_t AHotSpotX, int32_t AHotSpotY) {
  if (AIndex < 0 || AIndex >= GetCount()) return false;
  FIndex = AIndex;
  FPointChaud = {AHotSpotX, AHotSpotY};
  // Raised even when the same entry is set again, so a drag under way rebuilds its window at its
  // next update.
  ++FVersion;
  return true;
}
