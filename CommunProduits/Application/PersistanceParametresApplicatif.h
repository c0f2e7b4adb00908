#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "CommunProduits/Application/DossierSpecial.h"
#include "CommunProduits/Application/InformationApplication.h"
#include "CommunProduits/Execution/SurveillantModificationFichier.h"
#include "CommunProduits/Plateforme/DocumentXml.h"
#include "CommunProduits/Plateforme/EmpreinteFichier.h"

// A ".xcfg" settings file held in memory as an XML document whose option objects read and write
// their own nodes under "ROOT". Several processes share one file: each read and each write runs
// under a lock file beside it ("<file name>.lock"), and a write replaces the file atomically, so a
// reader never sees half a file. A file that does not parse, or whose document element is not
// "ROOT" (in any case), is moved aside to "<base>.corrompu<ext>" with the error's text in
// "<that name>.txt", and the program goes on with an empty document. A file that another program
// changed and that does not parse yet is being written in place (emptied, then written): it is
// left alone, with the document, until it changes again, and set aside at the next write if it
// stays so.
//
// File format: UTF-8 with a byte-order mark, CR LF, one tab per level, the declaration
// <?xml version="1.0" encoding="UTF-8"?>; "ROOT" carries "VERSION", the writing program's version
// ("2026.2.6"); a child node may carry its own integer "VERSION" (1 when absent or not a number).
//
// Main thread only.

class IPersistanceParametresApplicatif;

// Told that another process changed the file.
class ITraitementModifExternePersistanceApplicatif : public IInterface {
 public:
  static constexpr TGUID IID{"{2893BFEE-7EE4-4B2D-A962-AE2061D60F24}"};
  using Parent = IInterface;

  // AEcritureEnCours: found while writing, the write being refused; else found by a check or by
  // the watcher.
  virtual void SurModificationExterne(IPersistanceParametresApplicatif& APersistance,
                                      bool AEcritureEnCours) = 0;
};

// Keeps the documents written and gives a model of the defaults.
class IRecuperateurConfiguration : public IInterface {
 public:
  static constexpr TGUID IID{"{75A7DFCE-7EDE-4289-A08D-D330C88BA860}"};
  using Parent = IInterface;

  // After each successful write, with the document written.
  virtual void EnregistrerModele(const IDocumentXml& ADocument) = 0;
  // Null when there is none.
  virtual IDocumentXml GetModele() = 0;
};

class IPersistanceParametresApplicatif : public IInterface {
 public:
  static constexpr TGUID IID{"{82CD5F7D-0452-4735-A581-B3FB0563599B}"};
  using Parent = IInterface;

  virtual IDocumentXml GetDocument() = 0;
  // "ROOT"/"VERSION" split at "."; a part that is not a number raises EConvertError.
  virtual TypeVersion GetVersion() = 0;
  // A damaged copy of the file exists.
  virtual bool GetCorrompu() = 0;
  // False when the write was refused: the file changed since this object last read or wrote it
  // and a handler is set (the handler is told; the next call writes). Errors of the writing
  // raise.
  virtual bool EcrireFichier() = 0;
  // Reloads; a file that cannot be opened or read raises and is left alone.
  virtual void LireFichier() = 0;
  // Null when there is no document element.
  virtual TNoeudXml GetNodeRoot() = 0;
  // The first node of the XPath aNom under "ROOT", with its "VERSION"; else, when a configuration
  // retriever gives a model, the node of the model (aModele).
  virtual bool AtteindreNoeud(StringView aNom, TNoeudXml& aNoeud, bool& aModele,
                              int32_t& aVersion) = 0;
  // Finds or appends the child aNom of "ROOT" (a new empty one with aRecreer); its "VERSION" set
  // unless aVersion is 0.
  virtual TNoeudXml AjouterNoeud(StringView aNom, int32_t aVersion, bool aRecreer) = 0;
  // Writes an empty document, after a dated copy of the file when asked.
  virtual void ReInitialiserDocument(bool AConserverAncienFichier) = 0;
  // Deletes the damaged copy (its ".txt" stays) and clears the flag.
  virtual void EffacerCorruption() = 0;
  virtual TypeNiveauDossierSpecial GetNiveauDossierSpecial() = 0;
};

class IPersistanceParametresApplicatifPartages : public IPersistanceParametresApplicatif {
 public:
  static constexpr TGUID IID{"{76CCBBE6-85EA-4B28-BD3C-FD9754753B9A}"};
  using Parent = IPersistanceParametresApplicatif;

  virtual IPtr<ITraitementModifExternePersistanceApplicatif> GetTraitementModifExterne() = 0;
  virtual void SetTraitementModifExterne(
      IPtr<ITraitementModifExternePersistanceApplicatif> ATraitement) = 0;
  virtual bool GetAvecServiceVeskSurveillance() = 0;
  // On: a file watcher registered at idle time reports other processes' writes to the handler.
  virtual void SetAvecServiceVeskSurveillance(bool AAvecServiceVesk) = 0;
  // With a handler set, tells it when the file changed since this object last read or wrote it.
  virtual void VerifierModifExterne() = 0;
};

class TPersistanceParametresApplicatif
    : public TImplemente<TObjetInterfacable, IPersistanceParametresApplicatifPartages> {
 public:
  KZ_CLASSE(TPersistanceParametresApplicatif, TObjetInterfacable)

  // The file AChemin; "ROOT"/"VERSION" is written AVersion. Loads the file.
  TPersistanceParametresApplicatif(TypeNiveauDossierSpecial ANiveau, StringView AChemin,
                                   IPtr<IRecuperateurConfiguration> ARecuperateur,
                                   StringView AVersion);
  ~TPersistanceParametresApplicatif() override;

  // The constructors of the system's files. An empty path stands for the
  // executable's path with the extension ".xcfg"; a folder (ending with "/") for the
  // executable's name with that extension in it.
  static IPtr<TPersistanceParametresApplicatif> CreateAvecVersion(
      StringView AChemin, IPtr<IRecuperateurConfiguration> ARecuperateur, StringView AVersion);
  static IPtr<TPersistanceParametresApplicatif> CreateFichier(
      IInformationApplication& AInformation, StringView AChemin,
      IPtr<IRecuperateurConfiguration> ARecuperateur);
  // "config.xcfg" in the common data folder of the level (created, with the country).
  static IPtr<TPersistanceParametresApplicatif> Create(
      IInformationApplication& AInformation, IDossierSpecial& ADossierSpecial,
      TypeNiveauDossierSpecial ANiveau, StringView ASousDossier,
      IPtr<IRecuperateurConfiguration> ARecuperateur);
  // "<executable's name>.xcfg" in the application's folder, or "<name>_<suffix>.xcfg" with the
  // switch "ForcerSuffixeXFCGApp" and its value. AModeForce: the mode every write gives the file,
  // an existing file's included (a file that will hold a secret); none: ModeNouveauFichier for a
  // new file, an existing file's own otherwise.
  static IPtr<TPersistanceParametresApplicatif> CreateDansDossierApplication(
      IInformationApplication& AInformation, IDossierSpecial& ADossierSpecial,
      IPtr<IRecuperateurConfiguration> ARecuperateur,
      std::optional<uint32_t> AModeForce = std::nullopt);

  IDocumentXml GetDocument() override { return FDocument; }
  TypeVersion GetVersion() override;
  bool GetCorrompu() override { return FCorrompu; }
  bool EcrireFichier() override;
  void LireFichier() override;
  TNoeudXml GetNodeRoot() override;
  bool AtteindreNoeud(StringView aNom, TNoeudXml& aNoeud, bool& aModele,
                      int32_t& aVersion) override;
  TNoeudXml AjouterNoeud(StringView aNom, int32_t aVersion, bool aRecreer) override;
  void ReInitialiserDocument(bool AConserverAncienFichier) override;
  void EffacerCorruption() override;
  TypeNiveauDossierSpecial GetNiveauDossierSpecial() override { return FNiveau; }

  IPtr<ITraitementModifExternePersistanceApplicatif> GetTraitementModifExterne() override {
    return FTraitement;
  }
  void SetTraitementModifExterne(
      IPtr<ITraitementModifExternePersistanceApplicatif> ATraitement) override {
    FTraitement = std::move(ATraitement);
  }
  bool GetAvecServiceVeskSurveillance() override { return FSurveillant != nullptr; }
  void SetAvecServiceVeskSurveillance(bool AAvecServiceVesk) override;
  void VerifierModifExterne() override;

  const String& GetChemin() const { return FChemin; }
  // "<base>.corrompu<ext>" beside the file.
  String CheminCorrompu() const;
  // "<base>_yyyy_mm_dd_hh_nn<ext>" for the local time AUTCMs.
  String CheminCopieDatee(int64_t AUTCMs) const;

 private:
  String CheminVerrou() const;
  // Moves the file aside with the text AErreur; the document stays.
  void MettreDeCote(StringView AErreur);
  // Whether the file, changed by another program, does not parse yet: that program writes it in
  // place and its next change will tell. Its stamp is then the known one.
  bool EnCoursDEcritureExterne();
  // Tells the handler; a reload it makes meanwhile leaves a file that does not parse yet alone.
  void SignalerModifExterne(bool AEcritureEnCours);
  // Whether the file already holds AOctets, with the forced mode when there is one.
  bool Inchange(std::span<const uint8_t> AOctets) const;

  TypeNiveauDossierSpecial FNiveau;
  IDocumentXml FDocument;
  IDocumentXml FModele;
  bool FModeleLu = false;
  String FChemin;
  String FVersion;
  IPtr<ITraitementModifExternePersistanceApplicatif> FTraitement;
  IPtr<IServiceVeskSurveillantModificationFichier> FSurveillant;
  TEmpreinteFichier FDateConnue;
  // The file as it was last found unreadable after another program changed it, and left alone.
  std::optional<TEmpreinteFichier> FEmpreinteIllisible;
  bool FModifExterneSignalee = false;
  bool FCorrompu = false;
  IPtr<IRecuperateurConfiguration> FRecuperateur;
  std::optional<uint32_t> FModeForce;
};
