#include "CommunProduits/Affichage/Plateforme/ObjetsGraphiques.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <tuple>
#include <utility>

#include "CommunProduits/Affichage/Plateforme/CompteursRessources.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Chaines.h"
#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"

namespace {

std::atomic<int32_t> GObjetsGdiVivants{0};

}  // namespace

int32_t NombreObjetsGdiVivants() { return GObjetsGdiVivants.load(); }
void CompterObjetsGdi(int32_t ADelta) { GObjetsGdiVivants += ADelta; }

namespace {

constexpr const char* kDossierWine = "/usr/share/wine/fonts/";
// The face that text drawn turned takes in place of a face without outlines.
constexpr const char* kFaceTourneeParDefaut = "Liberation Sans";

// The platform's text faces and the free ones drawn in their place.
constexpr std::pair<const char*, const char*> kFacesTexteRemplacees[] = {
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
    {"Calibri", "Carlito"}};

// The platform's faces by the free ones drawn in their place. Tahoma and the small face live in
// the wine folder, outside the default font path: registered from their files when present.
void InstallerSubstitutions() {
  static std::once_flag fait;
  std::call_once(fait, [] {
    const QStringList familles = QFontDatabase::families();
    for (const char* fichier : {"tahoma.ttf", "tahomabd.ttf", "small_fonts.ttf"}) {
      const QString chemin = QString(kDossierWine) + fichier;
      if (QFile::exists(chemin) && !familles.contains(fichier[0] == 't' ? "Tahoma" : "Small Fonts"))
        QFontDatabase::addApplicationFont(chemin);
    }
    for (const auto& [face, remplacante] : kFacesTexteRemplacees)
      QFont::insertSubstitution(face, remplacante);
    // The rich edits' face: its emoji come from the system's fallback fonts.
    QFont::insertSubstitution("Segoe UI Emoji", "Liberation Sans");
    // The icon font has no letters: a text written in it, such as a chart's labels, takes them
    // from the default face rather than from whatever face the system falls back on.
    QFont::insertSubstitution("Plim-Font", "Liberation Sans");
    if (!QFontDatabase::isSmoothlyScalable("Small Fonts"))
      QFont::insertSubstitution("Small Fonts", "Liberation Sans");
  });
}

int32_t PixelsPerInchEcran() {
  const QScreen* ecran = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
  return ecran ? static_cast<int32_t>(std::lround(ecran->logicalDotsPerInchY())) : 96;
}

// The families registered from memory: icon fonts, whose private-use characters Qt's unshaped
// path neither measures nor draws. Main thread, as the registrations.
std::set<QString>& FamillesEnMemoire() {
  static std::set<QString> familles;
  return familles;
}

QFont PoliceDePixels(QFont APolice, int APixels) {
  APolice.setPixelSize(std::max(1, APixels));
  return APolice;
}

// Moved on when the process's fonts change, so that the fonts made before are made again.
std::atomic<uint32_t> GenerationPolices{0};

// The last member: turned, for which a face without outlines gives way (NouvellePolice).
using TClePolice = std::tuple<String, int32_t, int32_t, TFontStyles, bool>;

// The toolkit's fonts this thread made, by attributes: a control sets its font before each
// paint, and a new toolkit font measures and draws slowly until it has found its glyphs.
struct TPolicesDuFil {
  uint32_t Generation = 0;
  std::map<TClePolice, std::shared_ptr<const TPoliceQt>> Polices;
};

std::shared_ptr<const TPoliceQt>& PoliceEnCache(const TClePolice& ACle) {
  static constexpr size_t kPolicesParFil = 64;
  thread_local TPolicesDuFil fil;
  const uint32_t generation = GenerationPolices.load(std::memory_order_acquire);
  if (fil.Generation != generation || fil.Polices.size() >= kPolicesParFil) {
    fil.Polices.clear();
    fil.Generation = generation;
  }
  return fil.Polices[ACle];
}

}  // namespace

int32_t MulDiv(int32_t ANombre, int32_t ANumerateur, int32_t ADenominateur) {
  if (ADenominateur == 0) return -1;
  const int64_t produit = int64_t{ANombre} * ANumerateur;
  const int64_t moitie = std::abs(int64_t{ADenominateur}) / 2;
  const bool negatif = (produit < 0) != (ADenominateur < 0);
  const int64_t quotient = (std::abs(produit) + moitie) / std::abs(int64_t{ADenominateur});
  return static_cast<int32_t>(negatif ? -quotient : quotient);
}

void TPen::SetColor(TColor AColor) {
  FColor = AColor;
  Changed();
}
void TPen::SetWidth(int32_t AWidth) {
  FWidth = std::max(0, AWidth);
  Changed();
}
void TPen::SetStyle(TPenStyle AStyle) {
  FStyle = AStyle;
  Changed();
}
void TPen::SetMode(TPenMode AMode) {
  FMode = AMode;
  Changed();
}
void TPen::Assign(const TPen& ASource) {
  FColor = ASource.FColor;
  FWidth = ASource.FWidth;
  FStyle = ASource.FStyle;
  FMode = ASource.FMode;
  Changed();
}

void TBrush::SetColor(TColor AColor) {
  FColor = AColor;
  Changed();
}
void TBrush::SetStyle(TBrushStyle AStyle) {
  FStyle = AStyle;
  Changed();
}
void TBrush::Assign(const TBrush& ASource) {
  FColor = ASource.FColor;
  FStyle = ASource.FStyle;
  Changed();
}

TFont::TFont() : FPixelsPerInch(PixelsPerInchEcran()) { CompterObjetsGdi(1); }

TFont::~TFont() { CompterObjetsGdi(-1); }

void TFont::SetName(StringView AName) {
  FName = String(AName);
  Modifie();
}
void TFont::SetHeight(int32_t AHeight) {
  FHeight = AHeight;
  Modifie();
}
int32_t TFont::GetSize() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }
void TFont::SetSize(int32_t ASize) { SetHeight(-MulDiv(ASize, FPixelsPerInch, 72)); }
void TFont::SetPixelsPerInch(int32_t APixelsPerInch) {
  if (APixelsPerInch > 0) FPixelsPerInch = APixelsPerInch;
}
void TFont::SetStyle(TFontStyles AStyle) {
  FStyle = AStyle;
  Modifie();
}
void TFont::SetColor(TColor AColor) {
  FColor = AColor;
  Changed();
}
void TFont::SetOrientation(int32_t AOrientation) {
  const bool tourneeAvant = FOrientation != 0;
  FOrientation = AOrientation;
  if (tourneeAvant != (AOrientation != 0))
    Modifie();
  else
    Changed();
}
void TFont::Assign(const TFont& ASource) {
  FName = ASource.FName;
  FHeight = ASource.FHeight;
  FPixelsPerInch = ASource.FPixelsPerInch;
  FStyle = ASource.FStyle;
  FColor = ASource.FColor;
  FOrientation = ASource.FOrientation;
  FCharset = ASource.FCharset;
  FPitch = ASource.FPitch;
  Modifie();
}

void TFont::Modifie() {
  FPolice.reset();
  Changed();
}

const TPoliceQt& TFont::Police() const {
  const std::thread::id filCourant = std::this_thread::get_id();
  if (FPolice && FFilPolice == filCourant) return *FPolice;
  std::shared_ptr<const TPoliceQt>& enCache =
      PoliceEnCache({FName, FHeight, FPixelsPerInch, FStyle, FOrientation != 0});
  if (!enCache) enCache = NouvellePolice();
  FPolice = enCache;
  FFilPolice = filCourant;
  return *FPolice;
}

std::shared_ptr<const TPoliceQt> TFont::NouvellePolice() const {
  InstallerSubstitutions();
  QFont police(EnQString(FName));
  // A bitmap face's glyphs cannot be turned: drawn turned, they pile up on one another.
  if (FOrientation != 0 && !QFontDatabase::isSmoothlyScalable(QFontInfo(police).family()))
    police.setFamily(kFaceTourneeParDefaut);
  // Grey glyphs without hinting, and a text's advance the sum of its characters'.
  police.setStyleStrategy(QFont::StyleStrategy(
      QFont::PreferAntialias | QFont::NoSubpixelAntialias |
      (FamillesEnMemoire().contains(police.family()) ? 0 : QFont::PreferNoShaping)));
  police.setHintingPreference(QFont::PreferNoHinting);
  police.setKerning(false);
  police.setBold((FStyle & fsBold) != 0);
  police.setItalic((FStyle & fsItalic) != 0);
  police.setUnderline((FStyle & fsUnderline) != 0);
  police.setStrikeOut((FStyle & fsStrikeOut) != 0);
  int pixels = FHeight < 0 ? -FHeight : MulDiv(8, FPixelsPerInch, 72);
  if (FHeight > 0) {
    // The cell height: the largest size whose ascent and descent fit in it.
    pixels = FHeight;
    while (pixels > 1) {
      const QFontMetrics metriques(PoliceDePixels(police, pixels));
      if (metriques.ascent() + metriques.descent() <= FHeight) break;
      --pixels;
    }
  }
  police = PoliceDePixels(police, pixels);
  const QFontMetrics metriques(police);
  TTextMetric tm;
  tm.tmAscent = metriques.ascent();
  tm.tmDescent = metriques.descent();
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = tm.tmHeight - pixels;
  tm.tmExternalLeading = std::max(0, metriques.leading());
  tm.tmAveCharWidth = metriques.averageCharWidth();
  tm.tmMaxCharWidth = metriques.maxWidth();
  return std::make_shared<const TPoliceQt>(TPoliceQt{police, QFontMetricsF(police), tm});
}

intptr_t AddFontMemResource(const void* AOctets, size_t ATaille, std::vector<String>* AFamilles) {
  const int id = QFontDatabase::addApplicationFontFromData(
      QByteArray(static_cast<const char*>(AOctets), static_cast<qsizetype>(ATaille)));
  if (id < 0) return 0;
  for (const QString& famille : QFontDatabase::applicationFontFamilies(id)) {
    FamillesEnMemoire().insert(famille);
    if (AFamilles) AFamilles->push_back(DepuisQString(famille));
  }
  GenerationPolices.fetch_add(1, std::memory_order_release);
  return id + 1;
}

std::vector<String> FamillesPolicesTexte() {
  InstallerSubstitutions();
  const auto ecritLatin = [](const QString& AFamille) {
    return QFontDatabase::isSmoothlyScalable(AFamille) &&
           !QFontDatabase::isPrivateFamily(AFamille) &&
           QFontDatabase::writingSystems(AFamille).contains(QFontDatabase::Latin);
  };
  std::set<QString> familles;
  for (const QString& famille : QFontDatabase::families())
    if (ecritLatin(famille) && !FamillesEnMemoire().contains(famille)) familles.insert(famille);
  // A platform face is offered when the face drawn in its place is.
  for (const auto& [face, remplacante] : kFacesTexteRemplacees)
    if (familles.contains(remplacante)) familles.insert(face);
  std::vector<String> resultat;
  for (const QString& famille : familles) resultat.push_back(DepuisQString(famille));
  return resultat;
}

bool RemoveFontMemResource(intptr_t AFonte) {
  GenerationPolices.fetch_add(1, std::memory_order_release);
  return AFonte > 0 && QFontDatabase::removeApplicationFont(static_cast<int>(AFonte - 1));
}
