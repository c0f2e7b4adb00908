#pragma once

#include <cstdint>

#include "CommunProduits/Application/EvenementJournal.h"
#include "CommunProduits/Objets/Conteneurs/TypeEnsemble.h"
#include "CommunProduits/Serialisation/Resultats.h"

// How a batch of e-mails was sent: successes, failures and the recipients of the failed mails
// (sorted, each once). Binary form, after the result's part: the successes, the failures, the
// count of recipients, then each recipient.

// The result of a sending done by the server for a client, sent back over a remote call.
class TResultatEnvoiMailServeur : public TResultat {
 public:
  KZ_OBJET_SERIALISABLE(TResultatEnvoiMailServeur, TResultat)
  TResultatEnvoiMailServeur() = default;
  explicit TResultatEnvoiMailServeur(TCreationVirtuelle) {}

  void SetNombres(int32_t ASucces, int32_t AEchecs) {
    FSucces = ASucces;
    FEchecs = AEchecs;
  }
  void AjouterDestinataire(StringView ADestinataire) { FDestinataires.Ajouter(String(ADestinataire)); }
  const TypeEnsemble<String>& Destinataires() const { return FDestinataires; }

  String GetMessage() override;
  // The failures only; sub-results do not count.
  bool EstErreur() override { return FEchecs != 0; }
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;

 private:
  int32_t FSucces = 0;
  int32_t FEchecs = 0;
  TypeEnsemble<String> FDestinataires;
};

class IResultatEnvoiCourrierServeur : public IResultat {
 public:
  static constexpr TGUID IID{"{3350F02C-A0B7-4F00-A5A3-D2530F3BAC83}"};
  using Parent = IResultat;
  virtual String GetResumeHtml() = 0;
};

class IEvenementEnvoiCourrier : public IEvenementJournal {
 public:
  static constexpr TGUID IID{"{CEF84D29-8F13-4183-B47E-4D7221E6D525}"};
  using Parent = IEvenementJournal;
  // The summary without the recipients.
  virtual String GetResumeEnvoi() = 0;
};

// The result side: IResultat's operations for both of its faces.
class TResultatEnvoiCourrierBase : public TImplemente<TResultat, IResultatEnvoiCourrierServeur> {
 public:
  KZ_CLASSE(TResultatEnvoiCourrierBase, TResultat)
  using TImplemente::TImplemente;

  String GetMessage() override { return MessageResultat(); }
  bool EstErreur() override { return FEchecs != 0; }
  bool EstAnnulation() override { return TResultat::EstAnnulation(); }
  int32_t NombreSousResultats() override { return TResultat::NombreSousResultats(); }
  std::vector<IPtr<IResultat>> GetSousResultats() override { return TResultat::GetSousResultats(); }
  std::vector<IPtr<IResultat>> GetTousLesSousResultats() override {
    return TResultat::GetTousLesSousResultats();
  }
  std::unique_ptr<EResultat> CreerException() override { return TResultat::CreerException(); }
  void AjouterSousResultat(IResultat* AResultat) override { TResultat::AjouterSousResultat(AResultat); }
  void AjouterA(IResultat* AResultat) override { TResultat::AjouterA(AResultat); }

 protected:
  virtual String MessageResultat() = 0;
  int32_t FSucces = 0;
  int32_t FEchecs = 0;
};

// The two journal faces, each with its own answer to GetMessage: as a plain journal event, the
// result's message with its detail; as a mail event, the result's message.
class TFaceEvenementJournal : public IEvenementJournal {
 public:
  static constexpr TGUID IID = IEvenementJournal::IID;
  using Parent = IEvenementJournal;
  String GetMessage() override { return TexteEvenement(); }

 protected:
  virtual String TexteEvenement() = 0;
};

class TFaceEvenementEnvoiCourrier : public IEvenementEnvoiCourrier {
 public:
  static constexpr TGUID IID = IEvenementEnvoiCourrier::IID;
  using Parent = IEvenementEnvoiCourrier;
  String GetMessage() override { return MessageEnvoi(); }

 protected:
  virtual String MessageEnvoi() = 0;
};

// The result of a sending made by a user; written into the operations journal as an event.
class TResultatEnvoiCourrier : public TImplemente<TResultatEnvoiCourrierBase, TFaceEvenementJournal,
                                                  TFaceEvenementEnvoiCourrier> {
 public:
  KZ_OBJET_SERIALISABLE(TResultatEnvoiCourrier, TResultatEnvoiCourrierBase)
  TResultatEnvoiCourrier() : TImplemente(TCreationVirtuelle{true}) {}
  explicit TResultatEnvoiCourrier(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}

  void SetUtilisateur(uint8_t AGenre, int32_t AIdent) {
    FGenreUtilisateur = AGenre;
    FIdentUtilisateur = AIdent;
  }
  void SetNombres(int32_t ASucces, int32_t AEchecs) {
    FSucces = ASucces;
    FEchecs = AEchecs;
  }
  void AjouterDestinataire(StringView ADestinataire) { FDestinataires.Ajouter(String(ADestinataire)); }
  const TypeEnsemble<String>& Destinataires() const { return FDestinataires; }
  uint8_t GenreUtilisateur() const { return FGenreUtilisateur; }
  int32_t IdentUtilisateur() const { return FIdentUtilisateur; }

  String GetResumeEnvoi() override;
  String GetResumeHtml() override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // Recipients are written obfuscated as logins, never in clear.
  void EcrireDansXml(TNoeudXml AElement) override;
  // A number that does not convert raises EConvertError, a damaged recipient the obfuscation's
  // error.
  void LireDepuisXml(TNoeudXml AElement) override;

 protected:
  String MessageResultat() override;
  String TexteEvenement() override;
  String MessageEnvoi() override { return MessageResultat(); }

 private:
  uint8_t FGenreUtilisateur = 0;
  int32_t FIdentUtilisateur = 0;
  TypeEnsemble<String> FDestinataires;
};

// Registers both classes with the meta-information, so that they read back by class name.
void EnregistrerResultatsEnvoiCourrier();
