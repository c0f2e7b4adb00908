#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Impression/CibleRapport.h"
#include "CommunProduits/Affichage/Impression/Imprimable.h"
#include "CommunProduits/Affichage/Impression/OptionsRapport.h"
#include "CommunProduits/Affichage/Impression/SourceImprimable.h"
#include "CommunProduits/Affichage/Plateforme/Metafichiers.h"
#include "CommunProduits/Communication/Rappels/InterfacesProgression.h"
#include "CommunProduits/Internet/DestinataireMaileva.h"

class TBlocImpression;
class TDocument;
class TFluxMemoire;
class TListeCibleRapport;
class TRepartiteurBloc;
class TReservationRectsNumeroPage;

// Turns sources into pages: runs each printable over each source, hands out blocks of the
// current page, starts and finishes pages, and keeps every page as a metafile that the target
// prints, renders or exports. Page numbers are 1-based positions in the page list.
//
// A run: printables registered, targets in the list with the chosen one current, sources added,
// then LancerApercu (pages kept until LibererApercu) or Lancer (pages freed at its end).
//
// Thread: the main thread. ConvertisseurCourant is shared by all reports: one generation at a
// time.
class TRapport {
 public:
  using TDocumentsArchives = ::TDocumentsArchives;
  // A batch is handed over once its streams pass this size, which bounds the memory held.
  static constexpr uint64_t kTailleLotArchives = 100'000'000;

  TRapport();
  virtual ~TRapport();
  TRapport(const TRapport&) = delete;
  TRapport& operator=(const TRapport&) = delete;

  // The page-building loop; APageVierge makes a single blank start page instead.
  virtual void ConstruirePages(bool APageVierge);
  // Receives each batch of archived documents; it may take the streams.
  virtual void ArchiverDocuments(TDocumentsArchives& ADocuments) { (void)ADocuments; }
  // Every document of the target as PDF, in batches, then the target's deferred sending.
  virtual void CreerArchives();
  // Generates every page for the current target.
  virtual void GenererPages();
  // A report kind that archives its documents after a run.
  virtual bool EstImpressionArchivee() { return false; }
  // From the levels "OptionsRapport" and "Imprimable<i>"; a missing level raises.
  virtual bool LireOptions(const TProprietes& AProprietes);
  // Into new levels; false on failure.
  virtual bool EcrireOptions(TProprietes& AProprietes);
  virtual double GetMargeMailevaEnCm() { return 1.3; }
  // The postal fields of ADestinataire for a print of ACategorieImpression (the report's
  // _CategorieImpression); EExceptionImpression when they cannot be read. Here every field zero,
  // false or empty.
  virtual TypeDestinataireMaileva GetChampsIndividuMaileva(
      const TypeDestinataireImpressionCourrier& ADestinataire, int32_t ACategorieImpression) {
    (void)ADestinataire;
    (void)ACategorieImpression;
    return ChampsMailevaVides();
  }

  // Printables, in order of registration; the report frees them with itself.
  void AjouterImprimable(TImprimable* AImprimable);
  void RetirerImprimable(TImprimable* AImprimable);
  // Null past the end.
  TImprimable* GetImprimable(int32_t ANum) const;
  int32_t GetNombreImprimables() const { return static_cast<int32_t>(FImprimables.size()); }

  void AjouterSourceImprimable(IPtr<TSourceImprimable> ASource);
  void ViderSourcesImprimable() { FSourcesImprimable.clear(); }
  const std::vector<IPtr<TSourceImprimable>>& SourcesImprimable() const {
    return FSourcesImprimable;
  }
  // When not empty, only the sources listed are printed.
  std::vector<TGUID>& FiltresSourcesImprimableAPrendreEnCompte() {
    return FFiltresSourcesImprimableAPrendreEnCompte;
  }

  int32_t GetNumeroDernierePage() const { return static_cast<int32_t>(FListePages.size()); }
  // The page ANum (from 1), null past the last.
  TMetafile* GetPageApercu(int32_t ANum) const;
  // Its canvas while the pages are drawn, else null.
  TMetafileCanvas* GetCanvasApercu(int32_t ANum) const;
  // The cutting buffer's canvas when there is one, else the last page's.
  TMetafileCanvas* GetCanevasCourant() const;
  HDC GetPrinterHandle();
  void SetPrinterHandle(HDC AHandle) { FPrinterHandle = AHandle; }

  // One block at a time, from the free position of the current page; null when it does not fit.
  // EExceptionImpression "Bloc verrouillé demandé pour impression" while one is held.
  TBlocImpression* GetBloc(const TGouttieres* AGouttieres, TSize ATailleBloc, bool AForceAGauche);
  // Gives the block back (ABloc becomes null); a blank block gives back its place.
  void ReleaseBloc(TBlocImpression*& ABloc, bool AEstResteVierge);
  // The free line moves up to the block's first free row.
  void AppliquerBlocAdaptatif(const TBlocImpression& ABloc);
  // The size of one of ANbBlocsX x ANbBlocsY blocks cutting ATaille, gutters between them.
  static TSize DecoupageRegulier(int32_t ANbBlocsX, int32_t ANbBlocsY,
                                 const TGouttieres* AGouttieres, TSize ATaille);
  TSize DecoupageRegulierDeLaPage(int32_t ANbBlocsX, int32_t ANbBlocsY,
                                  const TGouttieres* AGouttieres) const;

  // Closes the pages' canvases and keeps the pages.
  void ValiderGenerationPage();
  // Frees the pages and the converter, and gives the target back its configuration.
  void LibererPages();
  void LancerApercu();
  void LibererApercu();
  // The current target's first and last page limits.
  void SetRangePage(int32_t APremierePage, int32_t ADernierePage);
  // Produces the output of the current target; its result.
  bool Lancer();

  // Pages (their frame is drawn by the layout below).
  void NouvellePage(bool APremierePage);
  void NouvellePageBlanche();

  // Progress; nothing without a display.
  void InitProgression(int32_t AMax);
  // EExceptionImpressionInterruption when the user interrupted.
  void Progresser(int32_t AVariation);
  void TitreInfoProgression(const String& ATexte);
  void AfficherProgression();
  void MasquerProgression();

  // How many documents a run would make.
  int32_t GetNombreDocumentEstime();
  // One document of the generated pages as PDF; for archives, printable and unprotected.
  std::unique_ptr<TFluxMemoire> GenererStreamPDFDocument(const TDocument& ADocument,
                                                         bool APourArchivage);

  TOptionsRapport& Options() const { return *FOptions; }
  TListeCibleRapport& ListeCibles() const { return *FListeCibles; }
  TCibleRapport* GetCibleCourante() const { return FCibleCourante; }
  TypeCibleRapport GetTypeCibleCourante() const { return FTypeCibleCourante; }
  // The target (kept in the list) and its kind.
  void SetCibleCourante(TCibleRapport* ACible, TypeCibleRapport ATypeCible);
  TImprimable* GetImprimableCourant() const { return FImprimableCourant; }
  // The orientation saved at creation and at each run, which printables take by default.
  TPrinterOrientation GetSauvegardeOrientation() const { return FSauvegardeOrientation; }
  TReservationRectsNumeroPage& ReservationRectsNumeroPage() const {
    return *FReservationRectsNumeroPage;
  }
  TRepartiteurBloc& RepartiteurBloc() const { return *FRepartiteurBloc; }
  const IPtr<IProgression>& GetProgression() const { return FProgression; }
  void SetProgression(IPtr<IProgression> AProgression) { FProgression = std::move(AProgression); }
  bool EstApercu() const { return FEstApercu; }
  // Cleared by the preview before it runs the report on the pages it shows.
  void SetEstApercu(bool AValeur) { FEstApercu = AValeur; }
  bool GenerationEnCours() const { return FGenerationEnCours; }
  TPoint GetOriginePage() const { return FOriginePage; }
  TSize GetTaillePage() const { return FTaillePage; }
  void SetTaillePage(TSize ATaille) { FTaillePage = ATaille; }
  TSize GetTaillePapier() const { return FTaillePapier; }
  void SetTaillePapier(TSize ATaille) { FTaillePapier = ATaille; }
  int32_t GetHauteurReelPiedPage() const { return FHauteurReelPiedPage; }
  TPoint GetPosBlocLibre() const { return FPosBlocLibre; }
  int32_t GetPosLigneLibreY() const { return FPosLigneLibreY; }

 protected:
  // The page layout: the area printables fill, the header and footer bands.
  void CalculerMiseEnPage();
  void DemarrerPage();
  // Files the page and draws its header and footer.
  void TerminerPage();
  // Writes the page numbers into the reserved rectangles, once all pages exist.
  void NumeroterPages();
  void AnnulerDernierePage();
  void LibererCanevas(bool AGarderPages);
  // Repeats the buffer page over the sheet when it is cut into copies.
  void ReporterTampon();
  void ReinitialiserPositionLibre();

 private:
  // The state that carries from one source to the next while pages are built.
  struct TEtatConstruction {
    int32_t NombreSourcesRefusees = 0;
    bool Imprime = true;
    bool PageNeuve = true;
    bool EnRenvois = false;
    bool PageAnnulee = false;
    TBlocImpression* Bloc = nullptr;
  };

  bool ImprimerSource(TSourceImprimable* ASource, TEtatConstruction& AEtat);
  bool ImprimerSourceAvec(TImprimable& AImprimable, int32_t AIndice, TSourceImprimable* ASource,
                          TEtatConstruction& AEtat);
  // Gives the held block back and starts a new page (when a printable starts on a new page).
  void CommencerNouvellePage(TEtatConstruction& AEtat);
  bool SourceAcceptee(TSourceImprimable& ASource, TEtatConstruction& AEtat);
  bool SourceCompatibleCible(TSourceImprimable& ASource, TypeCibleRapport ATypeCible);
  void RemplacerSources(const std::vector<IPtr<TSourceImprimable>>& ASources);

  // The converter this report made current; freed with the pages.
  void InstallerConvertisseur(std::unique_ptr<TConvertisseurUnitesImp> AConvertisseur);
  void LibererConvertisseur();

  std::unique_ptr<TBlocImpression> FBloc;
  bool FBlocEstReserve = false;
  std::unique_ptr<TMetafile> FMetafileTampon;
  std::unique_ptr<TMetafileCanvas> FCanvasTampon;
  std::unique_ptr<TReservationRectsNumeroPage> FReservationRectsNumeroPage;
  HDC FPrinterHandle = nullptr;
  bool FGenerationEnCours = false;
  std::unique_ptr<TConvertisseurUnitesImp> FConvertisseur;  // current while the pages exist
  IPtr<IProgression> FProgression;
  std::vector<TImprimable*> FImprimables;  // freed by the report
  std::vector<IPtr<TSourceImprimable>> FSourcesImprimable;
  std::vector<TGUID> FFiltresSourcesImprimableAPrendreEnCompte;
  std::unique_ptr<TRepartiteurBloc> FRepartiteurBloc;
  TCibleRapport* FCibleCourante = nullptr;  // kept in FListeCibles
  TypeCibleRapport FTypeCibleCourante{};
  std::unique_ptr<TListeCibleRapport> FListeCibles;
  std::unique_ptr<TOptionsRapport> FOptions;
  TImprimable* FImprimableCourant = nullptr;
  bool FPremierePage = false;
  std::vector<std::unique_ptr<TMetafile>> FListePages;
  std::vector<std::unique_ptr<TMetafileCanvas>> FListeCanevasPages;
  TPoint FOriginePage;
  TSize FTaillePage;
  TPoint FOriginePourNouvellePage;
  TSize FTaillePourNouvellePage;
  TSize FTaillePapier;  // tenths of a millimetre
  int32_t FHauteurReelPiedPage = 0;
  int32_t FHauteurPiedDePagePersonnalise = 0;
  TPoint FPosBlocLibre;
  int32_t FPosLigneLibreY = 0;
  // The free position before the last reservation; -1: nothing to restore.
  TPoint FAnciennePosBlocLibre;
  int32_t FAnciennePosLigneLibreY = -1;
  // The free position when the last page was started.
  TPoint FDernierePagePosBlocLibre;
  int32_t FDernierePagePosLigneLibreY = -1;
  TPrinterOrientation FSauvegardeOrientation;
  bool FEstApercu = false;
};
