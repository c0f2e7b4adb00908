/*
 * Lays sources out on pages through the printables and hands the result to the current target,
 * which must be set before a run. Lancer generates the pages when there are none, runs the target,
 * makes the archives if wanted and frees everything. ConstruirePages takes the sources in turn,
 * and ImprimerSourceAvec loops over the blocks of one printable. The space for them comes from one
 * shared block, lent by GetBloc and returned by ReleaseBloc, while two free positions record where
 * the next block and the next row begin.
 */
#include "CommunProduits/Affichage/Impression/Rapport.h"

#include <algorithm>
#include <optional>
#include <set>

#include "CommunProduits/Affichage/Impression/BlocImpression.h"
#include "CommunProduits/Affichage/Impression/CibleRapport.h"
#include "CommunProduits/Affichage/Impression/CibleRapportGenerationPDF.h"
#include "CommunProduits/Affichage/Impression/Documents.h"
#include "CommunProduits/Affichage/Impression/ExceptionsImpression.h"
#include "CommunProduits/Affichage/Impression/ListeCibleRapport.h"
#include "CommunProduits/Affichage/Impression/RepartiteurBloc.h"
#include "CommunProduits/Affichage/Impression/ReservationRectsNumeroPage.h"
#include "CommunProduits/Base/Format.h"
#include "CommunProduits/Serialisation/Flux.h"

namespace {

// The kind a source refused by the e-mail target is asked again for, by its delivery mode.
std::optional<TypeCibleRapport> CibleDeRepliMail(uint8_t AModeEnvoi) {
  // A mode outside 1 to 4, such as the 0 used when the target is not e-mail, has no second choice.
  switch (AModeEnvoi) {
    case 1:
    case 2:
      return impCibleImprimante;
    case 3:
    case 4:
      return impCibleMaileva;
    default:
      return std::nullopt;
  }
}

// Numbering starts at 1, so index 0 gives "Imprimable1". The name depends on the position in the
// list: options are read back into the right printable only if the printables were added in the
// same order.
String NomNoeudImprimable(size_t AIndice) {
  return Format(u"Imprimable%d", {static_cast<int32_t>(AIndice + 1)});
}

}  // namespace

// Members are initialised in their declaration order, so FOptions must stay declared before
// FSauvegardeOrientation, which reads it.
TRapport::TRapport()
    : FBloc(std::make_unique<TBlocImpression>()),
      FReservationRectsNumeroPage(std::make_unique<TReservationRectsNumeroPage>()),
      FRepartiteurBloc(std::make_unique<TRepartiteurBloc>()),
      FListeCibles(std::make_unique<TListeCibleRapport>()),
      FOptions(std::make_unique<TOptionsRapport>()),
      FSauvegardeOrientation(FOptions->Orientation) {}

TRapport::~TRapport() {
  // Each printable leaves the list as it goes.
  const std::vector<TImprimable*> imprimables = FImprimables;
  // The loop walks a copy because erasing from FImprimables while iterating over it would
  // invalidate the iterators.
  for (TImprimable* imprimable : imprimables) imprimable->Liberer();
  FSourcesImprimable.clear();
  LibererCanevas(false);
  LibererConvertisseur();
  FCanvasTampon.reset();
  FMetafileTampon.reset();
  FListeCibles->Vider();
}

void TRapport::InstallerConvertisseur(std::unique_ptr<TConvertisseurUnitesImp> AConvertisseur) {
  // The old converter goes first, which also withdraws it as the current one. The new one then
  // becomes current, and font sizes in pixels depend on that.
  LibererConvertisseur();
  FConvertisseur = std::move(AConvertisseur);
  DefinirConvertisseurCourant(FConvertisseur.get());
}

void TRapport::LibererConvertisseur() {
  if (!FConvertisseur) return;
  // Another report's or a caller's converter is not ours to free.
  if (ConvertisseurCourant() == FConvertisseur.get()) DefinirConvertisseurCourant(nullptr);
  FConvertisseur.reset();
}

void TRapport::AjouterImprimable(TImprimable* AImprimable) {
  // A printable listed twice would print each source twice.
  if (std::find(FImprimables.begin(), FImprimables.end(), AImprimable) == FImprimables.end())
    FImprimables.push_back(AImprimable);
}

void TRapport::RetirerImprimable(TImprimable* AImprimable) {
  std::erase(FImprimables, AImprimable);
  // Prevents the current pointer from outliving the printable that leaves.
  if (FImprimableCourant == AImprimable) FImprimableCourant = nullptr;
}

TImprimable* TRapport::GetImprimable(int32_t ANum) const {
  if (ANum < 0 || ANum >= GetNombreImprimables()) return nullptr;
  return FImprimables[ANum];
}

void TRapport::AjouterSourceImprimable(IPtr<TSourceImprimable> ASource) {
  FSourcesImprimable.push_back(std::move(ASource));
}

TMetafile* TRapport::GetPageApercu(int32_t ANum) const {
  // Pages are numbered from 1, unlike printables: page 1 is FListePages[0], and 0 gives null.
  if (ANum < 1 || ANum > GetNumeroDernierePage()) return nullptr;
  return FListePages[ANum - 1].get();
}

TMetafileCanvas* TRapport::GetCanvasApercu(int32_t ANum) const {
  if (ANum < 1 || ANum > static_cast<int32_t>(FListeCanevasPages.size())) return nullptr;
  return FListeCanevasPages[ANum - 1].get();
}

TMetafileCanvas* TRapport::GetCanevasCourant() const {
  // While a buffer canvas exists, drawing goes there rather than to the last page.
  if (FCanvasTampon) return FCanvasTampon.get();
  return FListeCanevasPages.empty() ? nullptr : FListeCanevasPages.back().get();
}

HDC TRapport::GetPrinterHandle() {
  // Refreshed outside generation only, so that one handle serves for a whole generation.
  if (!FGenerationEnCours) FPrinterHandle = TConvertisseurUnitesImp::GetPrinterHandle();
  return FPrinterHandle;
}

void TRapport::SetCibleCourante(TCibleRapport* ACible, TypeCibleRapport ATypeCible) {
  FCibleCourante = ACible;
  FTypeCibleCourante = ATypeCible;
}

// Blocks.

TBlocImpression* TRapport::GetBloc(const TGouttieres* AGouttieres, TSize ATailleBloc,
                                   bool AForceAGauche) {
  // There is a single block object, so a second request before ReleaseBloc is an error in the
  // caller.
  if (FBlocEstReserve) throw EExceptionImpression(u"Bloc verrouillé demandé pour impression");
  // Kept so that ReleaseBloc can give the place back if nothing is drawn in the block.
  FAnciennePosBlocLibre = FPosBlocLibre;
  FAnciennePosLigneLibreY = FPosLigneLibreY;
  const int32_t gouttiereX = AGouttieres ? AGouttieres->EnPixels(0) : 0;
  const int32_t gouttiereY = AGouttieres ? AGouttieres->EnPixels(1) : 0;
  const int32_t droitePage = FOriginePage.X + FTaillePage.cx;
  const int32_t basPage = FOriginePage.Y + FTaillePage.cy;
  auto depasse = [&](const TRect& ARect) {
    return ARect.Right > droitePage || ARect.Bottom > basPage;
  };

  TRect rect;
  // A gutter is added only when something precedes the block. On a page 1000 wide starting at 0,
  // with gutters of 20 by 10 and blocks of 490 by 300, the first block spans 0 to 490 and the
  // second 510 to 1000. The third would end at 1510, so it goes to the left edge at Y 310.
  rect.Left = FPosBlocLibre.X + (FPosBlocLibre.X > FOriginePage.X ? gouttiereX : 0);
  rect.Top = FPosBlocLibre.Y + (FPosBlocLibre.Y > FOriginePage.Y ? gouttiereY : 0);
  rect.Right = rect.Left + ATailleBloc.cx;
  rect.Bottom = rect.Top + ATailleBloc.cy;
  if (AForceAGauche || depasse(rect)) {
    rect.Left = FOriginePage.X;
    rect.Top = FPosLigneLibreY + (FPosLigneLibreY > FOriginePage.Y ? gouttiereY : 0);
    rect.Right = rect.Left + ATailleBloc.cx;
    rect.Bottom = rect.Top + ATailleBloc.cy;
    if (depasse(rect)) {
      // Null means that the page has no room left. The free positions have not moved, and -1 tells
      // ReleaseBloc that there is nothing to restore.
      FAnciennePosLigneLibreY = -1;
      return nullptr;
    }
    // Y is kept without the gutter, since the next block of this row adds it again: 300 is stored,
    // and both blocks start at 310.
    FPosBlocLibre = {rect.Right, FPosLigneLibreY};
    FPosLigneLibreY = rect.Bottom;
  } else {
    FPosBlocLibre.X = rect.Right;
    FPosLigneLibreY = std::max(FPosLigneLibreY, rect.Bottom);
  }

  TCanvas* canvas = GetCanevasCourant();
  // Removes the clipping left on the canvas, which could cut off the new block.
  if (canvas) SelectClipRgn(canvas, nullptr);
  FBloc->Reset(canvas, rect);
  FBlocEstReserve = true;
  return FBloc.get();
}

void TRapport::ReleaseBloc(TBlocImpression*& ABloc, bool AEstResteVierge) {
  // A null block is accepted, so callers may release without checking. The caller's pointer is
  // cleared below, which keeps it from using a block no longer reserved.
  if (!ABloc) return;
  FBlocEstReserve = false;
  ABloc = nullptr;
  if (!AEstResteVierge) {
    // A used block keeps its place for good. A blank one gives it back, so the next request starts
    // from the same position.
    FAnciennePosLigneLibreY = -1;
  } else if (FAnciennePosLigneLibreY != -1) {
    FPosBlocLibre = FAnciennePosBlocLibre;
    FPosLigneLibreY = FAnciennePosLigneLibreY;
  }
}

void TRapport::AppliquerBlocAdaptatif(const TBlocImpression& ABloc) {
  // Moves the start of the next row to where the content really ends: a block reserved down to 300
  // but filled down to 180 leaves the space from 180 free.
  FPosLigneLibreY = ABloc.PremierPixelYLibre();
}

void TRapport::ReinitialiserPositionLibre() {
  FPosBlocLibre = FOriginePage;
  FPosLigneLibreY = FOriginePage.Y;
  // Forgets the saved position, so that a later blank release cannot bring back a place from
  // before the reset.
  FAnciennePosLigneLibreY = -1;
}

TSize TRapport::DecoupageRegulier(int32_t ANbBlocsX, int32_t ANbBlocsY,
                                  const TGouttieres* AGouttieres, TSize ATaille) {
  const int32_t nx = std::max(1, ANbBlocsX);
  const int32_t ny = std::max(1, ANbBlocsY);
  const int32_t gouttiereX = AGouttieres ? AGouttieres->EnPixels(0) : 0;
  const int32_t gouttiereY = AGouttieres ? AGouttieres->EnPixels(1) : 0;
  // The gutters are taken off before dividing. A width of 1000 with 3 blocks and gutters of 25
  // gives 950 / 3 = 316. Rounding down leaves 2 pixels unused but keeps the last block inside the
  // page. Counts below 1 are taken as 1.
  return {(ATaille.cx - (nx - 1) * gouttiereX) / nx, (ATaille.cy - (ny - 1) * gouttiereY) / ny};
}

TSize TRapport::DecoupageRegulierDeLaPage(int32_t ANbBlocsX, int32_t ANbBlocsY,
                                          const TGouttieres* AGouttieres) const {
  return DecoupageRegulier(ANbBlocsX, ANbBlocsY, AGouttieres, FTaillePage);
}

// Runs.

bool TRapport::Lancer() {
  // Collected before the run and put in place of the sources afterwards, whether it succeeds or
  // fails. Sources that offer nothing for a relaunch drop out, so the list may end up empty.
  std::vector<IPtr<TSourceImprimable>> sourcesPourRelance;
  for (const IPtr<TSourceImprimable>& source : FSourcesImprimable)
    if (IPtr<ISourceImprimableCourrier> courrier = Supports<ISourceImprimableCourrier>(source))
      if (IPtr<TSourceImprimable> relance = courrier->SourcePourRelance())
        sourcesPourRelance.push_back(std::move(relance));

  bool resultat = false;
  try {
    // The inner try replaces the sources, and the outer one frees the pages even when the
    // archiving fails.
    try {
      // Pages already built are used again. The two targets excluded here run without pages.
      if (FListePages.empty() && FTypeCibleCourante != impCibleICAL &&
          FTypeCibleCourante != impCiblePublication) {
        GenererPages();
        ValiderGenerationPage();
      }
      resultat = FCibleCourante->Lancer();
    } catch (...) {
      RemplacerSources(sourcesPourRelance);
      throw;
    }
    RemplacerSources(sourcesPourRelance);
    // Must come before LibererPages, which clears the documents that the archives are made from.
    if (EstImpressionArchivee() && resultat) {
      if (FProgression) {
        TKzPatienceOptions options = FProgression->GetOptions();
        options.Inclure(TKzPatienceOption::KzPOChiffreProgression);  // the flag 0x20
        FProgression->SetOptions(options);
      }
      TitreInfoProgression(u"Création des archives...");
      CreerArchives();
    }
  } catch (...) {
    LibererPages();
    throw;
  }
  LibererPages();
  return resultat;
}

void TRapport::RemplacerSources(const std::vector<IPtr<TSourceImprimable>>& ASources) {
  FSourcesImprimable = ASources;
}

void TRapport::GenererPages() {
  // The target's configuration comes first, so that the converter and the printer handle are
  // obtained under it.
  FCibleCourante->AppliquerConfiguration();
  InstallerConvertisseur(FCibleCourante->CreerConvertisseur());
  // Called for its effect: it refreshes the stored handle, which it no longer does once the flag
  // below is up.
  GetPrinterHandle();
  FGenerationEnCours = true;
  try {
    ConstruirePages(false);
  } catch (...) {
    // Left up, the flag would make GetPrinterHandle return the old handle from then on.
    FGenerationEnCours = false;
    LibererPages();
    throw;
  }
  FGenerationEnCours = false;
}

void TRapport::ValiderGenerationPage() { LibererCanevas(true); }

void TRapport::LibererPages() {
  // After a failed generation this runs twice, from GenererPages and then from Lancer, so its
  // steps must tolerate being repeated.
  LibererCanevas(false);
  LibererConvertisseur();
  FImprimableCourant = nullptr;
  if (FCibleCourante) {
    FCibleCourante->RestaurerConfiguration();
    FCibleCourante->Documents().Clear();
  }
}

void TRapport::LancerApercu() {
  // Raised before the pages are generated, because SourceAcceptee lets all sources through during
  // a preview.
  FEstApercu = true;
  FCibleCourante->GenererApercu();
  ValiderGenerationPage();
}

void TRapport::LibererApercu() {
  FEstApercu = false;
  FCibleCourante->LibererApercu();
}

void TRapport::SetRangePage(int32_t APremierePage, int32_t ADernierePage) {
  FCibleCourante->Options().SetLimiteNumeroPremierePage(APremierePage);
  FCibleCourante->Options().SetLimiteNumeroDernierePage(ADernierePage);
}

// Building the pages.

void TRapport::ConstruirePages(bool APageVierge) {
  // A blank page shows the layout without printing a source. The first printable is current just
  // for that time, with its models reloaded if they changed.
  if (APageVierge) {
    if (!FImprimables.empty()) {
      FImprimableCourant = FImprimables.front();
      if (FImprimableCourant->ModelesModifies()) FImprimableCourant->ChargerModeles();
    }
    CalculerMiseEnPage();
    NouvellePage(true);
    FImprimableCourant = nullptr;
    return;
  }

  FReservationRectsNumeroPage->Vider();
  // The orientation and the paper size can change from page to page. Both are put back on success
  // and on failure, so the next run starts from the user's choice.
  FSauvegardeOrientation = FOptions->Orientation;
  const TSize taillePapier = FTaillePapier;
  std::set<String> raisonsRefus;
  TEtatConstruction etat;
  try {
    bool resultat = false;
    if (!FSourcesImprimable.empty()) {
      // A copy, so that a change to the report's list during printing does not disturb the loop.
      const std::vector<IPtr<TSourceImprimable>> sources = FSourcesImprimable;
      for (const IPtr<TSourceImprimable>& source : sources) {
        if (!SourceAcceptee(*source, etat)) continue;
        if (!FFiltresSourcesImprimableAPrendreEnCompte.empty() &&
            std::find(FFiltresSourcesImprimableAPrendreEnCompte.begin(),
                      FFiltresSourcesImprimableAPrendreEnCompte.end(),
                      source->IdSource()) == FFiltresSourcesImprimableAPrendreEnCompte.end())
          continue;
        try {
          // The call stands before the || so that it is made even after an earlier success. The
          // other way round, the sources after the first printed one would be skipped.
          resultat = ImprimerSource(source.get(), etat) || resultat;
        } catch (const EAbortImpressionSource& e) {
          // One source giving up does not stop the others. The set keeps a reason shared by ten
          // sources as a single entry.
          raisonsRefus.insert(e.Message());
        }
      }
    } else {
      resultat = ImprimerSource(nullptr, etat);
    }
    ReleaseBloc(etat.Bloc, false);

    // Nothing was printed, and the error tells why: the reasons given by the sources come first,
    // then the absence of data if no source was refused, and otherwise the number refused.
    if (!resultat) {
      if (!raisonsRefus.empty()) {
        const std::vector<String> raisons(raisonsRefus.begin(), raisonsRefus.end());
        throw EExceptionImpressionToutesSourcesIncompatibles(raisons);
      }
      if (etat.NombreSourcesRefusees == 0) throw EExceptionImpressionAucuneDonnee();
      throw EExceptionImpressionAucunDestinataireValide(etat.NombreSourcesRefusees);
    }
    // A page that was cancelled, or that is new with nothing printed, is not finished.
    if (!FListePages.empty() && !etat.PageAnnulee && (!etat.PageNeuve || etat.Imprime))
      TerminerPage();
    // Done after the last page is finished, when the number of pages is final.
    if (FReservationRectsNumeroPage->GetNombreElements() > 0) {
      NumeroterPages();
      FReservationRectsNumeroPage->Vider();
    }
  } catch (...) {
    // A block a printable left reserved would lock every later run.
    FBlocEstReserve = false;
    FOptions->Orientation = FSauvegardeOrientation;
    FTaillePapier = taillePapier;
    throw;
  }
  FOptions->Orientation = FSauvegardeOrientation;
  FTaillePapier = taillePapier;
}

bool TRapport::SourceAcceptee(TSourceImprimable& ASource, TEtatConstruction& AEtat) {
  if (FEstApercu) return true;
  uint8_t modeEnvoi = 0;
  if (FTypeCibleCourante == impCibleMail)
    if (IPtr<ICibleRapportMail> mail = Supports<ICibleRapportMail>(FCibleCourante))
      modeEnvoi = mail->GetOptionsMail().ModeEnvoi;
  if (SourceCompatibleCible(ASource, FTypeCibleCourante)) return true;
  // An e-mail in mode 1 whose source refuses the e-mail target still passes if the source accepts
  // the printer.
  const std::optional<TypeCibleRapport> repli = CibleDeRepliMail(modeEnvoi);
  if (repli && SourceCompatibleCible(ASource, *repli)) return true;
  ++AEtat.NombreSourcesRefusees;
  return false;
}

bool TRapport::SourceCompatibleCible(TSourceImprimable& ASource, TypeCibleRapport ATypeCible) {
  std::vector<TypeRefusDestinataire> refus;
  // The courier interface decides alone when a source has both. A source with neither suits all
  // targets. The reasons for refusal are not passed on.
  if (IPtr<ISourceImprimableCourrier> courrier = Supports<ISourceImprimableCourrier>(&ASource))
    return courrier->EstCompatibleCible(ATypeCible, refus);
  if (IPtr<ISourceImprimableMultiDestinataires> multi =
          Supports<ISourceImprimableMultiDestinataires>(&ASource))
    return multi->EstCompatibleCible(ATypeCible, refus);
  return true;
}

bool TRapport::ImprimerSource(TSourceImprimable* ASource, TEtatConstruction& AEtat) {
  bool resultat = false;
  for (size_t i = 0; i < FImprimables.size(); ++i) {
    TImprimable& imprimable = *FImprimables[i];
    // A page already finished is drawn and filed again: the documents ignore a page they hold.
    if (!FListePages.empty() && !AEtat.PageAnnulee) TerminerPage();
    if (!imprimable.EstCompatible(ASource)) continue;
    resultat = ImprimerSourceAvec(imprimable, static_cast<int32_t>(i), ASource, AEtat) || resultat;
  }
  // A source that ends on page 3 gets a blank page 4. With one document per resource, or a single
  // source, no page is added.
  if (!FCibleCourante->Options().UnDocumentParRessource && FOptions->GestionRectoVerso &&
      FSourcesImprimable.size() > 1 && GetNumeroDernierePage() % 2 == 1)
    NouvellePageBlanche();  // the next source starts on a front side
  return resultat;
}

void TRapport::CommencerNouvellePage(TEtatConstruction& AEtat) {
  // The block goes back first, because GetBloc throws while one is still reserved.
  ReleaseBloc(AEtat.Bloc, false);
  AEtat.Imprime = false;
  AEtat.PageNeuve = true;
  AEtat.EnRenvois = false;
  NouvellePage(true);
}

bool TRapport::ImprimerSourceAvec(TImprimable& AImprimable, int32_t AIndice,
                                  TSourceImprimable* ASource, TEtatConstruction& AEtat) {
  bool dessineParImprimable = false;
  FImprimableCourant = &AImprimable;
  AImprimable.SetSourceImprimable(ASource);
  try {
    AImprimable.PreparerImpression(ASource);
    AImprimable.SetEnDebut(true);

    // The very first page is always created here. After that, a new page is needed when there is
    // no source, when the source asks for a new sheet and this is the first printable, or when the
    // orientation differs and the page is already used.
    if (FListePages.empty()) {
      NouvellePage(true);
      CalculerMiseEnPage();
      DemarrerPage();
    } else if (!ASource || (ASource->CommencerSurNouvelleFeuille && AIndice == 0)) {
      CommencerNouvellePage(AEtat);
    } else if (!AEtat.PageNeuve && AImprimable.Orientation() != FOptions->Orientation) {
      CommencerNouvellePage(AEtat);
    }
    if (AIndice == 0 && ASource)
      ASource->PremierePagePaysage = AImprimable.Orientation() == poLandscape;

    const TGouttieres* gouttieres = &AImprimable.Options().GouttieresBlocs;
    while (AImprimable.ResteAImprimer()) {
      TypeOptionsBloc options = 0;
      TSize taille = AImprimable.TailleBlocSuivant(AEtat.PageNeuve, AEtat.EnRenvois, options);
      // A skipped block takes no room, but Avancer is still needed, or the loop would meet the
      // same block again.
      if (AvecOptionBloc(options, obSauter) && !AEtat.EnRenvois && !AImprimable.EstTermine()) {
        AEtat.Imprime = false;
        AImprimable.Avancer();
        continue;
      }
      // Captures by reference, so it uses the size and options as they are after the latest
      // TailleBlocSuivant.
      auto reserver = [&] {
        AEtat.Bloc = GetBloc(gouttieres, taille, AvecOptionBloc(options, obALaLigne));
      };
      auto nouvellePage = [&] {
        ReleaseBloc(AEtat.Bloc, false);
        NouvellePage(false);
        AEtat.PageNeuve = true;
        AEtat.EnRenvois = AImprimable.DoitImprimerRenvois();
        // The size is asked for again because it depends on both states just changed.
        taille = AImprimable.TailleBlocSuivant(AEtat.PageNeuve, AEtat.EnRenvois, options);
        reserver();
      };
      reserver();
      // The printable has finished and only its renvois remain, on a page still new. The block is
      // returned blank to recover its place, then reserved again at the size they need. Otherwise,
      // on a page already used, lack of room or an explicit request leads to a new page.
      if (AImprimable.EstTermine() && AEtat.PageNeuve && AImprimable.DoitImprimerRenvois()) {
        ReleaseBloc(AEtat.Bloc, true);
        AEtat.EnRenvois = true;
        taille = AImprimable.TailleBlocSuivant(AEtat.PageNeuve, AEtat.EnRenvois, options);
        reserver();
      } else if (!AEtat.PageNeuve && (!AEtat.Bloc || AvecOptionBloc(options, obNouvellePage))) {
        nouvellePage();
      }
      // A block too large even for a new page is replaced by one the size of the whole page, which
      // fits only from the page's origin.
      if (!AEtat.Bloc)
        AEtat.Bloc = GetBloc(gouttieres, DecoupageRegulierDeLaPage(1, 1, gouttieres), false);
      if (AEtat.Bloc) AEtat.Bloc->GetCanvas()->GetFont()->SetName(AImprimable.Options().Police.Nom);
      // The height needed can be measured only on a reserved block. If 130 is needed and 100 was
      // reserved, the block moves to a new page. On a page already new, moving would gain nothing.
      // The equality means that another option set alongside turns this test off.
      if (AEtat.Bloc && options == OptionBloc(obHauteurMinimale) && !AEtat.PageNeuve &&
          AImprimable.HauteurMinimale(*AEtat.Bloc) > taille.cy)
        nouvellePage();
      if (!AEtat.Bloc) continue;

      bool dessine = true;
      if (AEtat.EnRenvois) {
        AImprimable.ImprimerRenvois(*AEtat.Bloc, !AImprimable.Options().EstRenvoisParBloc);
      } else if (!AImprimable.EstTermine()) {
        try {
          dessine = AImprimable.Imprimer(*AEtat.Bloc, AEtat.PageNeuve);
        } catch (const EExceptionImpressionErreur&) {
          dessine = false;  // already shown to the user
        }
      }
      // Also done after a failed drawing, so that the loop goes on to the next block.
      AImprimable.Avancer();
      AImprimable.SetEnDebut(false);
      if (dessine) {
        AEtat.Imprime = true;
        AEtat.PageNeuve = false;
        dessineParImprimable = true;
        // Must precede the release, which clears the pointer. With obNonAdaptatif the full
        // reserved height stays taken.
        if (!AvecOptionBloc(options, obNonAdaptatif)) AppliquerBlocAdaptatif(*AEtat.Bloc);
        ReleaseBloc(AEtat.Bloc, false);
      } else {
        ReleaseBloc(AEtat.Bloc, true);
      }
    }

    // The printable drew nothing and the page is still new, so the page is dropped. PageAnnulee
    // then keeps the preceding page from being finished again.
    AEtat.PageAnnulee = !dessineParImprimable && AEtat.PageNeuve;
    if (AEtat.PageAnnulee) {
      AnnulerDernierePage();
      ReleaseBloc(AEtat.Bloc, false);
      AEtat.Imprime = true;
      // The last page is now an earlier one that has been used. With no page left, the next
      // printable creates the first one again.
      if (!FListePages.empty()) AEtat.PageNeuve = false;
    }
  } catch (...) {
    AImprimable.TerminerImpression();
    throw;
  }
  AImprimable.TerminerImpression();
  return dessineParImprimable;
}

// Archives.

void TRapport::CreerArchives() {
  TListeDocuments& documents = FCibleCourante->Documents();
  InitProgression(documents.Count());
  // Without documents from the run, the pages are generated now, except for the targets that work
  // without pages.
  if (documents.Count() == 0 && FTypeCibleCourante != impCibleICAL &&
      FTypeCibleCourante != impCiblePublication) {
    GenererPages();
    ValiderGenerationPage();
  }
  TDocumentsArchives lot;
  uint64_t taille = 0;
  for (int32_t i = 0; i < documents.Count(); ++i) {
    const TDocument& document = *documents.GetValeur(i);
    std::unique_ptr<TFluxMemoire> flux = GenererStreamPDFDocument(document, true);
    taille += flux->Taille();
    // The batch owns the streams but only points to the documents, so the target's list must not
    // change before ArchiverDocuments.
    lot.emplace_back(std::move(flux), &document);
    // May throw if the user interrupts: batches already archived remain, and the current one is
    // lost.
    Progresser(1);
    // The size is tested after adding, so a batch may exceed the limit by part of its last
    // document. This bounds the PDF data held in memory, and the last document sends off whatever
    // remains.
    if (taille > kTailleLotArchives || i == documents.Count() - 1) {
      ArchiverDocuments(lot);
      lot.clear();
      taille = 0;
    }
  }
  // Deferred sending waits until all the batches are archived, so a failure there prevents it.
  if (FCibleCourante->AvecCadreMaileva() || FTypeCibleCourante == impCibleSignatureElectronique)
    if (IPtr<ICibleAvecEnvoiDiffere> envoi = Supports<ICibleAvecEnvoiDiffere>(FCibleCourante))
      envoi->EnvoyerDocuments(FProgression.get());
}

std::unique_ptr<TFluxMemoire> TRapport::GenererStreamPDFDocument(const TDocument& ADocument,
                                                                 bool APourArchivage) {
  auto flux = std::make_unique<TFluxMemoire>();
  TPossede<TCibleRapportGenerationPDF> generateur = CreerPossede<TCibleRapportGenerationPDF>(*this);
  generateur->SetAvecCadreMaileva(FCibleCourante->AvecCadreMaileva());
  TOptionsCiblePDF& options = generateur->OptionsPDF();
  const TOptionsCible& optionsCible = FCibleCourante->Options();
  options.UnDocumentParRessource = optionsCible.UnDocumentParRessource;
  // Page limits are carried over only when the pages form one document.
  if (!options.UnDocumentParRessource) {
    options.SetLimiteNumeroPremierePage(optionsCible.LimiteNumeroPremierePage());
    options.SetLimiteNumeroDernierePage(optionsCible.LimiteNumeroDernierePage());
  }
  const TOptionsCibleAvecProtectionPDF* protection = nullptr;
  if (FTypeCibleCourante == impCiblePDF)
    protection = dynamic_cast<const TOptionsCibleAvecProtectionPDF*>(&optionsCible);
  // Declared outside the condition because protection points into this target's options until they
  // are copied.
  IPtr<ICibleRapportMail> mail;
  if (FTypeCibleCourante == impCibleMail && (mail = Supports<ICibleRapportMail>(FCibleCourante)))
    protection = &mail->GetOptionsMail();
  // An archive ignores the user's choices and gets fixed settings, with no password needed to open
  // it. For targets other than PDF and e-mail, the generator keeps its own defaults.
  if (APourArchivage) {
    options.PDFImprimable = true;
    options.PDFModifiable = false;
    options.PDFProtegeParMdp = false;
    options.InclurePolices = false;
  } else if (protection) {
    options.PDFImprimable = protection->PDFImprimable;
    options.PDFModifiable = protection->PDFModifiable;
    options.PDFProtegeParMdp = protection->PDFProtegeParMdp;
    options.InclurePolices = protection->InclurePolices;
    options.PDFMotDePasse = protection->PDFMotDePasse;
    options.RenduImage.Assign(protection->RenduImage);
  }
  generateur->CreerExport(false);
  generateur->GenererPDF(&ADocument, flux.get(), 0);
  return flux;
}

// Options.

bool TRapport::LireOptions(const TProprietes& AProprietes) {
  // A missing node raises an exception rather than returning false, and the options read before it
  // stay changed.
  FOptions->LireProps(AProprietes.GetAvecException(u"OptionsRapport").VProprietes());
  for (size_t i = 0; i < FImprimables.size(); ++i)
    FImprimables[i]->LireOptions(AProprietes.GetAvecException(NomNoeudImprimable(i)).VProprietes());
  return true;
}

bool TRapport::EcrireOptions(TProprietes& AProprietes) {
  // Unlike reading, a failure here becomes false. Nodes added before it stay in AProprietes.
  try {
    TProprietes options;
    FOptions->EcrireProps(options);
    AProprietes.Ajouter(u"OptionsRapport", std::move(options));
    for (size_t i = 0; i < FImprimables.size(); ++i) {
      TProprietes noeud;
      FImprimables[i]->EcrireOptions(noeud);
      AProprietes.Ajouter(NomNoeudImprimable(i), std::move(noeud));
    }
    return true;
  } catch (const Exception&) {
    return false;
  }
}

// Progress.

void TRapport::InitProgression(int32_t AMax) {
  if (!FProgression) return;
  FProgression->SetValeur(0);
  FProgression->SetValeurMax(AMax);
}

void TRapport::Progresser(int32_t AVariation) {
  if (!FProgression) return;
  // The exception is what stops the work, and Lancer frees the pages as it passes.
  if (FProgression->Interruption())
    throw EExceptionImpressionInterruption(u"Interruption impression utilisateur");
  FProgression->Avancer(AVariation);
}

void TRapport::TitreInfoProgression(const String& ATexte) {
  if (FProgression) FProgression->SetChangeTitre(ATexte);
}

void TRapport::AfficherProgression() {
  if (FProgression) FProgression->Afficher();
}

void TRapport::MasquerProgression() {
  if (FProgression) FProgression->Masquer();
}

// Documents a run would make.

int32_t TRapport::GetNombreDocumentEstime() {
  std::vector<TSourceImprimable*> sources;
  if (FFiltresSourcesImprimableAPrendreEnCompte.empty()) {
    if (FSourcesImprimable.empty()) return GetNombreImprimables();
    for (const IPtr<TSourceImprimable>& source : FSourcesImprimable)
      sources.push_back(source.get());
  } else {
    // Filters that match no source are ignored, so the estimate can be 0.
    for (const TGUID& filtre : FFiltresSourcesImprimableAPrendreEnCompte) {
      auto trouvee = std::find_if(
          FSourcesImprimable.begin(), FSourcesImprimable.end(),
          [&](const IPtr<TSourceImprimable>& ASource) { return ASource->IdSource() == filtre; });
      if (trouvee != FSourcesImprimable.end()) sources.push_back(trouvee->get());
    }
  }
  // Documents with the same name count once: 3 sources and 2 printables that yield 4 different
  // names give 4.
  std::set<String> noms;
  for (TSourceImprimable* source : sources)
    for (TImprimable* imprimable : FImprimables)
      if (imprimable->EstCompatible(source))
        noms.insert(
            TSimulateurNomImprimableAvantLancement(*imprimable, source).SimulerNomDocument());
  return static_cast<int32_t>(noms.size());
}
