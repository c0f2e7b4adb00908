#include "CommunProduits/Affichage/Plateforme/Metafichiers.h"

#include <QPicture>

#include "CommunProduits/Affichage/Plateforme/Qt/Dessin.h"

// Qt's own display list, kept in memory: each painter call is one record, texts with their
// font and run, pictures with their pixels.
struct TMetafile::TListe {
  QPicture Picture;
  bool Enregistree = false;
};

TMetafile::TMetafile() : FListe(std::make_unique<TListe>()) {}

TMetafile::~TMetafile() = default;

void TMetafile::SetSize(int32_t ALargeur, int32_t AHauteur) {
  FLargeur = std::max(0, ALargeur);
  FHauteur = std::max(0, AHauteur);
}

int32_t TMetafile::GetMMWidth() const { return MulDiv(FLargeur, 2540, FResolution.cx); }

int32_t TMetafile::GetMMHeight() const { return MulDiv(FHauteur, 2540, FResolution.cy); }

bool TMetafile::GetEmpty() const { return !FListe->Enregistree; }

void TMetafile::Clear() { *FListe = TListe(); }

void TMetafile::Draw(TCanvas& ACanvas, int32_t AX, int32_t AY) const {
  StretchDraw(ACanvas, {AX, AY, AX + FLargeur, AY + FHauteur});
}

void TMetafile::StretchDraw(TCanvas& ACanvas, const TRect& ARect) const {
  if (!ACanvas.Surface() || GetEmpty() || FLargeur == 0 || FHauteur == 0) return;
  TPeintre peintre(ACanvas);
  peintre->translate(ARect.Left, ARect.Top);
  peintre->scale(static_cast<double>(ARect.Right - ARect.Left) / FLargeur,
                 static_cast<double>(ARect.Bottom - ARect.Top) / FHauteur);
  // The toolkit scales a list to the resolution of the device it plays on; pixels are what
  // was recorded here.
  const QPaintDevice* peripherique = peintre->device();
  const QPicture& liste = FListe->Picture;
  peintre->scale(static_cast<double>(liste.logicalDpiX()) / peripherique->logicalDpiX(),
                 static_cast<double>(liste.logicalDpiY()) / peripherique->logicalDpiY());
  peintre->drawPicture(0, 0, liste);
}

// The painter stays open on the list while the canvas records; the canvas draws through it.
struct TMetafileCanvas::TEnregistrement {
  TSurface Surface;
  QPainter Peintre;
};

TMetafileCanvas::TMetafileCanvas(TMetafile& AMetafile, TSize AResolution)
    : FMetafile(AMetafile), FEnregistrement(std::make_unique<TEnregistrement>()) {
  FMetafile.Clear();
  FMetafile.FResolution = {std::max(1, AResolution.cx), std::max(1, AResolution.cy)};
  QPicture& picture = FMetafile.FListe->Picture;
  picture.setBoundingRect(QRect(0, 0, FMetafile.FLargeur, FMetafile.FHauteur));
  FEnregistrement->Peintre.begin(&picture);
  FEnregistrement->Surface.PeintreOuvert = &FEnregistrement->Peintre;
  FEnregistrement->Surface.TailleSansPixels = QSize(FMetafile.FLargeur, FMetafile.FHauteur);
  SetSurface(&FEnregistrement->Surface);
  GetFont()->SetPixelsPerInch(FMetafile.FResolution.cy);
}

TCanvas::TCapacites TMetafileCanvas::CapacitesPeripherique() const {
  const int32_t largeur = FMetafile.GetWidth(), hauteur = FMetafile.GetHeight();
  return {FMetafile.GetResolution(), {largeur, hauteur}, {0, 0, largeur, hauteur}};
}

TMetafileCanvas::~TMetafileCanvas() {
  SetSurface(nullptr);
  FEnregistrement->Peintre.end();
  FMetafile.FListe->Enregistree = true;
}
