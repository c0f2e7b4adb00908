#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "CommunProduits/Affichage/Impression/ConvertisseurUnites.h"
#include "CommunProduits/Affichage/Impression/OptionsCible.h"
#include "CommunProduits/Affichage/Plateforme/Imprimantes.h"
#include "CommunProduits/Affichage/Plateforme/Metafichiers.h"
#include "CommunProduits/Objets/Modele/ObjetInterfacable.h"

class IProgression;
class TDocument;
class TFluxMemoire;
class TListeDocuments;
class TRapport;

// A batch of documents as PDF, each stream with its document.
using TDocumentsArchives = std::vector<std::pair<std::unique_ptr<TFluxMemoire>, const TDocument*>>;

// What a report's pages become: paper, images, a PDF, letters. The report calls these operations
// while it generates (Rapport.h); every finished page is filed into the documents. A target is
// made for one report, which must outlive it, and receives its options object from the derived
// class's constructor (the options kind is the target's).
//
// Thread: the main thread.
class TCibleRapport : public TObjetInterfacable {
 public:
  KZ_CLASSE(TCibleRapport, TObjetInterfacable)

  // The paper size in pixels; a target with a device also sets the report's page size to its
  // printable area.
  virtual void TaillePapierPixels(TSize& ATaille) { (void)ATaille; }
  // Puts back what the target changed on its device for a generation.
  virtual void RestaurerConfiguration() {}
  // The printable area of a page in pixels.
  virtual TSize TailleZoneImprimable() { return {0, 0}; }
  // Files the page ANumeroPage of the report's current printable and source into the documents.
  virtual void EnregistrerPage(int32_t ANumeroPage);
  virtual bool AvecCadreMaileva() { return FAvecCadreMaileva; }
  virtual void LireOptions(const TProprietes& AProprietes) { FOptions->LireProps(AProprietes); }
  virtual void EcrireOptions(TProprietes& AProprietes) { FOptions->EcrireProps(AProprietes); }
  // The converter the generation draws with; the report owns it. A screen converter here.
  virtual std::unique_ptr<TConvertisseurUnitesImp> CreerConvertisseur();
  // A new page and its recording canvas, for the report's pages and the cutting buffer.
  virtual void CreerPage(std::unique_ptr<TMetafile>& AMetafile,
                         std::unique_ptr<TMetafileCanvas>& ACanvas) {
    (void)AMetafile;
    (void)ACanvas;
  }
  // Reads the device's configuration back into the options after the user set it up.
  virtual void ReprendreConfiguration(bool& AFormatPapierChange) { (void)AFormatPapierChange; }
  virtual void AppliquerConfiguration() {}
  virtual void AppliquerOrientation(TPrinterOrientation AOrientation) { (void)AOrientation; }
  virtual void GenererApercu();
  virtual void LibererApercu();
  // Produces the output from the generated pages; true on success.
  virtual bool Lancer() = 0;
  virtual bool NoirEtBlanc() { return false; }
  virtual bool LisibiliteNoirEtBlanc() { return false; }

  // The postal-mail address frame: reserving it makes the four non-printable margins the
  // report's Maileva margin.
  void SetAvecCadreMaileva(bool AValeur);

  TRapport& Rapport() const { return FRapport; }
  TOptionsCible& Options() const { return *FOptions; }
  TListeDocuments& Documents() const { return *FDocuments; }

 protected:
  TCibleRapport(TRapport& ARapport, std::unique_ptr<TOptionsCible> AOptions);
  ~TCibleRapport() override;

 private:
  void AppliquerMargesMaileva();

  TRapport& FRapport;
  std::unique_ptr<TOptionsCible> FOptions;
  std::unique_ptr<TListeDocuments> FDocuments;
  bool FAvecCadreMaileva = false;
};

// A target whose documents leave once generated (the postal-mail service).
class ICibleAvecEnvoiDiffere : public IInterface {
 public:
  static constexpr TGUID IID{"{EC70A67B-A4C2-44F3-AD1E-E60D2E8C335C}"};
  using Parent = IInterface;

  // Sends the documents; the report calls it once its archives are made. AProgression may be
  // null.
  virtual void EnvoyerDocuments(IProgression* AProgression) = 0;
  // Prepares the envelopes of the documents of an archived batch for AUtilisateur.
  virtual void PreparerEnvoi(StringView AUtilisateur, const TDocumentsArchives& ADocuments) = 0;

 protected:
  ~ICibleAvecEnvoiDiffere() = default;
};

// An e-mail target.
class ICibleRapportMail : public IInterface {
 public:
  static constexpr TGUID IID{"{6A349EF7-888B-49B8-B25B-6A3A0102F92F}"};
  using Parent = IInterface;

  virtual TOptionsCibleMail& GetOptionsMail() = 0;

 protected:
  ~ICibleRapportMail() = default;
};
