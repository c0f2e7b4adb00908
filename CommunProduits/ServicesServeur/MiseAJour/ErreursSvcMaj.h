#pragma once

// The errors the local update service answers with: each travels in the call's answer, after the
// inherited members its own fields in the order below, and reads back into its class by its
// meta-information. Messages are formatted from the fields.

#include "CommunProduits/Serialisation/Resultats.h"

class TSvcMajErreurVersionInexistante : public TErreur {
 public:
  KZ_OBJET_SERIALISABLE(TSvcMajErreurVersionInexistante, TErreur)
  explicit TSvcMajErreurVersionInexistante(TCreationVirtuelle ACreation) : TErreur(ACreation) {}
  explicit TSvcMajErreurVersionInexistante(String AVersion)
      : TErreur(String()), FVersion(std::move(AVersion)) {}
  // "La version %s n'est pas disponible."
  String GetMessage() override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  String FVersion;
};

class IErreurTypeMimeNonValide : public IInterface {
 public:
  static constexpr TGUID IID{"{78D86EC1-8609-4030-9B20-338C6A8262D1}"};
  using Parent = IInterface;
  virtual String GetDetail() = 0;
};

class TSvcMajErreurTypeMimeNonValide : public TImplemente<TErreur, IErreurTypeMimeNonValide> {
 public:
  KZ_OBJET_SERIALISABLE(TSvcMajErreurTypeMimeNonValide, TErreur)
  explicit TSvcMajErreurTypeMimeNonValide(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}
  TSvcMajErreurTypeMimeNonValide(String ATypeMime, String ADetail)
      : TImplemente(String()), FTypeMime(std::move(ATypeMime)), FDetail(std::move(ADetail)) {}
  // "Le Type Mime n'est pas valide : %s" (the type).
  String GetMessage() override;
  String GetDetail() override { return FDetail; }
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  String FTypeMime;
  String FDetail;
};

class TSvcMajErreurVersionEnCours : public TErreur {
 public:
  KZ_OBJET_SERIALISABLE(TSvcMajErreurVersionEnCours, TErreur)
  explicit TSvcMajErreurVersionEnCours(TCreationVirtuelle ACreation) : TErreur(ACreation) {}
  explicit TSvcMajErreurVersionEnCours(String AVersion)
      : TErreur(String()), FVersion(std::move(AVersion)) {}
  // "La version %s est déjà en cours de téléchargement."
  String GetMessage() override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  String FVersion;
};

class TSvcMajErreurConnecWinHttp : public TErreur {
 public:
  KZ_OBJET_SERIALISABLE(TSvcMajErreurConnecWinHttp, TErreur)
  explicit TSvcMajErreurConnecWinHttp(TCreationVirtuelle ACreation) : TErreur(ACreation) {}
  explicit TSvcMajErreurConnecWinHttp(int32_t ACodeErreur)
      : TErreur(String()), FCodeErreur(ACodeErreur) {}
  // "Connexion internet impossible. Erreur http %d.", as the journal's entry of that failure.
  String GetMessage() override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  int32_t FCodeErreur = 0;
};

class TSvcMajErreurPlaceDisqueInsuffisante : public TErreur {
 public:
  KZ_OBJET_SERIALISABLE(TSvcMajErreurPlaceDisqueInsuffisante, TErreur)
  explicit TSvcMajErreurPlaceDisqueInsuffisante(TCreationVirtuelle ACreation)
      : TErreur(ACreation) {}
  TSvcMajErreurPlaceDisqueInsuffisante(int32_t AMoRestants, String ALecteur)
      : TErreur(String()), FMoRestants(AMoRestants), FLecteur(std::move(ALecteur)) {}
  // "Le téléchargement a été annulé. La place disponible sur le lecteur %s est insuffisante (%d
  // Mo restants).": the drive first, although the count travels first.
  String GetMessage() override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  int32_t FMoRestants = 0;
  String FLecteur;
};

class TSvcMajErreurFichierNonSigne : public TErreur {
 public:
  KZ_OBJET_SERIALISABLE(TSvcMajErreurFichierNonSigne, TErreur)
  explicit TSvcMajErreurFichierNonSigne(TCreationVirtuelle ACreation) : TErreur(ACreation) {}
  explicit TSvcMajErreurFichierNonSigne(String ACodeErreur)
      : TErreur(String()), FCodeErreur(std::move(ACodeErreur)) {}
  // "Le fichier reçu n'est pas correctement signé. Code Erreur : %s"
  String GetMessage() override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  String FCodeErreur;
};

class TSvcMajErreurInstallation : public TErreur {
 public:
  KZ_OBJET_SERIALISABLE(TSvcMajErreurInstallation, TErreur)
  explicit TSvcMajErreurInstallation(TCreationVirtuelle ACreation) : TErreur(ACreation) {}
  explicit TSvcMajErreurInstallation(String ADetail)
      : TErreur(String()), FDetail(std::move(ADetail)) {}
  // "Au moins un processus en exécution empêche le lancement de l'installation. %s"
  String GetMessage() override;
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override;
  String FDetail;
};

// Nothing beyond the inherited members; a fixed message.
class TSvcMajErreurSignature : public TErreur {
 public:
  KZ_OBJET_SERIALISABLE(TSvcMajErreurSignature, TErreur)
  explicit TSvcMajErreurSignature(TCreationVirtuelle ACreation) : TErreur(ACreation) {}
  TSvcMajErreurSignature() : TErreur(String()) {}
  String GetMessage() override;
};

// The eight classes' meta-information, in the service's order; a second call changes nothing.
void RecenserErreursSvcMaj();
