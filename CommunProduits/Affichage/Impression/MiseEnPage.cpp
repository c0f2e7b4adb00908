/*
 * Works out where a page's content, header and footer go, then draws the last two.
 * CalculerCadrePage gives the content frame; the header is drawn in a band just above it and the
 * footer below it. FixerTaillesEnteteEtPied stores the band heights in the options, which
 * HauteurReellePiedPage and DessinerEntetePage read, so it has to run before them. Page numbers
 * are prepared separately from the document list, since their text may include each document's
 * total.
 */
#include "CommunProduits/Affichage/Impression/MiseEnPage.h"

#include <algorithm>

#include "CommunProduits/Affichage/Impression/DessinImp.h"
#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/ReservationRectsNumeroPage.h"
#include "CommunProduits/Affichage/Impression/TraceDebug.h"
#include "CommunProduits/Affichage/Noyau/Couleurs.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Base/FormatDateTime.h"
#include "CommunProduits/Objets/Temps/Horodatage.h"
#include "CommunProduits/Plateforme/Horloge.h"

namespace {

constexpr char16_t kNoticeEditeur[] = u"© Morvane";
constexpr char16_t kLibellePage[] = u"Page";
constexpr char16_t kSeparateurEntete[] = u" - ";

double MaintenantLocalMiseEnPage() {
  return UTCMsEnDateTime(UTCMsEnHeureLocale(Horloge().UTCMs()), true);
}

void AjouterTexteEntete(String& ATexte, const String& AAjout) {
  // An absent part adds no separator, so a date and a base without a page number are still joined
  // by just one.
  if (AAjout.empty()) return;
  if (!ATexte.empty()) ATexte += kSeparateurEntete;
  ATexte += AAjout;
}

}  // namespace

TMargesPixels MargesEnPixels(const TMargesBase& AMarges) {
  return {AMarges.EnPixels(0), AMarges.EnPixels(1), AMarges.EnPixels(2), AMarges.EnPixels(3)};
}

TCadrePage CalculerCadrePage(const TGeometriePage& AGeometrie) {
  // At least one cell each way, which also keeps the divisions below from dividing by zero.
  const int32_t nx = std::max(1, AGeometrie.Grille.cx);
  const int32_t ny = std::max(1, AGeometrie.Grille.cy);
  const TMargesPixels& imprimable = AGeometrie.MargesNonImprimable;
  const TMargesPixels marges{AGeometrie.MargesPage[0] / nx, AGeometrie.MargesPage[1] / ny,
                             AGeometrie.MargesPage[2] / nx, AGeometrie.MargesPage[3] / ny};
  // Example across: paper 2000, 2 columns, page margins 100, unprintable margins 40. The cell is
  // 1000 wide and its margin 50, so the right edge is 950. The origin is 50 - 40 = 10, counted
  // from the printable area, and the width 950 - (10 + 40) = 900. Unprintable margins are not
  // divided by the grid.
  int32_t droite = AGeometrie.Papier.cx / nx - std::max(marges[2], imprimable[2]);
  int32_t bas = AGeometrie.Papier.cy / ny - std::max(marges[3], imprimable[3]);

  TCadrePage cadre;
  if (AGeometrie.AvecCadreMaileva) {
    // Here the origin counts from the paper's edge instead of the printable area, and the size is
    // not limited by ZoneCible.
    cadre.Origine = {std::max({marges[0], imprimable[0], 0}),
                     std::max({marges[1], imprimable[1], 0})};
    cadre.Taille = {droite - cadre.Origine.X, bas - cadre.Origine.Y};
    return cadre;
  }
  cadre.Origine = {std::max(marges[0] - imprimable[0], 0), std::max(marges[1] - imprimable[1], 0)};
  droite -= cadre.Origine.X + imprimable[0];
  bas -= cadre.Origine.Y + imprimable[1];
  cadre.Taille = {std::min(AGeometrie.ZoneCible.cx, droite),
                  std::min(AGeometrie.ZoneCible.cy, bas)};
  return cadre;
}

void FixerTaillesEnteteEtPied(TOptionsRapport& AOptions) {
  const int32_t entete =
      AOptions.EnTetePagePresente() ? AOptions.PoliceEntete.TailleSouhaiteeEnPixels() : 0;
  // The first call turns the whole object to pixels while position 3 keeps its old number, so the
  // footer height must be set as well.
  AOptions.TaillesEnteteEtPied.SetEnPixels(1, entete);
  AOptions.TaillesEnteteEtPied.SetEnPixels(3, AOptions.PolicePied.TailleSouhaiteeEnPixels());
}

int32_t HauteurReellePiedPage(const TOptionsRapport& AOptions, int32_t AHauteurNotice,
                              int32_t AHauteurPiedPersonnalise) {
  // Example: a margin of 8, a notice of 12 and three lines of 15 stack to 65, which replaces a
  // reserved height of 40. AHauteurNotice has to match the height DessinerPiedPage measures for
  // the notice, or the parts above it shift.
  int32_t empilement = AHauteurPiedPersonnalise + AOptions.MargePiedPage.EnPixels(1);
  if (AOptions.AvecCopyright) empilement += AHauteurNotice;
  if (AOptions.AvecPied)
    empilement += AOptions.PolicePied.TailleSouhaiteeEnPixels() * AOptions.Pied.GetCount();
  return std::max(AOptions.TaillesEnteteEtPied.EnPixels(3), empilement);
}

String TexteNoticeEditeur() {
  return String(kNoticeEditeur) + u" " + FormatDateTime(u"yyyy", MaintenantLocalMiseEnPage());
}

String TexteEnteteDroit(const TOptionsRapport& AOptions, int32_t ANumeroPageDocument) {
  String texte;
  if (AOptions.AvecDate)
    AjouterTexteEntete(texte, FormatDateTime(u"dd/mm/yyyy hh:mm", MaintenantLocalMiseEnPage()));
  if (AOptions.AvecPage)
    AjouterTexteEntete(texte, String(kLibellePage) + Format(u" %d", {ANumeroPageDocument}));
  if (AOptions.AvecBase) AjouterTexteEntete(texte, AOptions.NomBase);
  return texte;
}

String TexteNumeroPage(int32_t ANumero, int32_t ATotal, bool AAvecTotal, bool ALibelle) {
  const String numero = AAvecTotal ? Format(u"%d/%d", {ANumero, ATotal}) : Format(u"%d", {ANumero});
  return ALibelle ? String(kLibellePage) + u" " + numero : numero;
}

int32_t NumeroPageEntete(const TListeDocuments& ADocuments, bool AUnDocumentParRessource) {
  // The page count of the document serves as the number of the page being printed.
  return AUnDocumentParRessource ? ADocuments.NombrePagesDocumentCourant()
                                 : ADocuments.GetDocumentUnique().GetPages().Nombre;
}

std::vector<TNumeroPageAEcrire> NumerosPagesAEcrire(
    const TListeDocuments& ADocuments, const TReservationRectsNumeroPage& AReservations) {
  std::vector<TNumeroPageAEcrire> numeros;
  for (int32_t d = 0; d < ADocuments.Count(); ++d) {
    const TypeEnsemblePages& pages = ADocuments.GetValeur(d)->GetPages();
    const int32_t n = pages.Nombre;
    // A document of one page goes unnumbered unless the reservations ask for it.
    if (n <= 1 && !AReservations.AvecPageDeDocumentUnique) continue;
    for (int32_t i = 1; i <= n; ++i) {
      // Two numberings meet here: i is the rank within the document, page the number that finds
      // the reserved rectangle. For a document made of pages 4, 5 and 6, page 5 gets "2/3".
      const int32_t page = pages.GetItem(i - 1).FNumeroPage;
      const TRect rect = AReservations.GetRectPageNumero(page);
      // A page with an empty rectangle gets no number but still counts in the rank and the total.
      if (rect.Right <= rect.Left || rect.Bottom <= rect.Top) continue;
      numeros.push_back(
          {page, rect,
           TexteNumeroPage(i, n, AReservations.AvecPageTotale, AReservations.LibellePage)});
    }
  }
  return numeros;
}

void DessinerEntetePage(TCanvas& ACanvas, const TOptionsRapport& AOptions, const TCadrePage& ACadre,
                        int32_t ANumeroPageDocument) {
  TFont* police = ACanvas.GetFont();
  if (!AOptions.PoliceEntete.Nom.empty()) police->SetName(AOptions.PoliceEntete.Nom);
  if (const int32_t hauteur = AOptions.PoliceEntete.TailleSouhaiteeEnPixels(); hauteur > 0)
    police->SetHeight(-hauteur);
  const String gauche = AOptions.AvecNomEtab ? AOptions.EnteteGauche : String();
  // The band ends where the content begins: with an origin at 100 and a header of 30, it runs from
  // 70 to 100.
  const TRect bande{ACadre.Origine.X, ACadre.Origine.Y - AOptions.TaillesEnteteEtPied.EnPixels(1),
                    ACadre.Origine.X + ACadre.Taille.cx, ACadre.Origine.Y};
  if (AOptions.DebugTrace) TTraceDebug::TraceZone(&ACanvas, bande, clBlue, u"debug entete");
  TDessinImp::EcrireTextesDroiteEtGaucheAjustes(
      &ACanvas, bande, TexteEnteteDroit(AOptions, ANumeroPageDocument), gauche,
      AOptions.PoliceEntete.TailleMinEnPixels(), avHaut);
}

void DessinerPiedPage(TCanvas& ACanvas, const TOptionsRapport& AOptions, const TCadrePage& ACadre,
                      const TPiedPage& APied) {
  const int32_t gauche = ACadre.Origine.X;
  const int32_t droite = ACadre.Origine.X + ACadre.Taille.cx;
  // Starts at the bottom of the footer and climbs: notice, lines, then the custom footer. With the
  // content ending at 1000 and a footer of 65, y is 1065; a notice of 12 brings it to 1053, and
  // three lines of 15 fill 1008 to 1053, leaving a margin of 8 under the content.
  int32_t y = ACadre.Origine.Y + ACadre.Taille.cy + APied.HauteurReelle;
  TFont* police = ACanvas.GetFont();
  police->SetName(AOptions.PolicePied.Nom);
  police->SetHeight(-std::max(1, AOptions.PolicePied.TailleMinEnPixels()));
  police->SetColor(clBlack);
  police->SetStyle(0);

  if (AOptions.AvecCopyright) {
    const String notice = TexteNoticeEditeur();
    // Measured after the font is set, since both the right alignment and the climb depend on this
    // size.
    const TSize taille = ACanvas.TextExtent(notice);
    ACanvas.TextOut(droite - taille.cx, y - taille.cy, notice);
    y -= taille.cy;
    if (AOptions.DebugTrace)
      TTraceDebug::TraceZone(&ACanvas,
                             {gauche, ACadre.Origine.Y + ACadre.Taille.cy, droite,
                              ACadre.Origine.Y + ACadre.Taille.cy + APied.HauteurReelle},
                             clLime, u"");
  }

  const int32_t n = AOptions.Pied.GetCount();
  const bool avecLignes = n > 0 && (AOptions.VersionTemporaireOrigineClientServeur ||
                                    (APied.AvecLignes && AOptions.AvecPied));
  const int32_t h = AOptions.PolicePied.TailleSouhaiteeEnPixels();
  if (avecLignes) {
    // The notice used the minimum size; the lines need the desired size, which is also their row
    // height.
    police->SetHeight(-h);
    for (int32_t i = 0; i < n; ++i)
      TDessinImp::EcrireTexte(&ACanvas, {gauche, y - (n - i) * h, droite, y - (n - i - 1) * h},
                              AOptions.Pied.Get(i), ahGauche, avCentre, true, u".");
  }

  if (APied.HauteurPersonnalise > 0) {
    // Moves up only when lines were drawn, so the custom footer rests directly on whatever is
    // below it.
    if (avecLignes) y -= n * h;
    APied.DessinerPersonnalise(ACanvas, {gauche, y - APied.HauteurPersonnalise, droite, y});
  }
}
