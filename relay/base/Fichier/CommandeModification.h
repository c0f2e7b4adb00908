#pragma once

#include "CommunProduits/Serialisation/ObjetSerialisable.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "relay/base/Fichier/FSFichierCommandes.h"

class TCustomNetDonnee;
class TNetXi;

// On a command class's meta-information: the meta-information of the short alias the class is
// stored under.
class IAvecAliasCommande : public IInterface {
 public:
  static constexpr TGUID IID{"{F820CAB7-61CB-4359-88EE-9530DA93E395}"};
  using Parent = IInterface;

  virtual IPtr<IMetaInfo> GetMetaInfoAlias() = 0;
};

// On an alias's meta-information: the meta-information of the command class it stands for.
class IAliasCommande : public IInterface {
 public:
  static constexpr TGUID IID{"{DD33E7A4-1156-4ADD-8829-CD02BA0ED3C7}"};
  using Parent = IInterface;

  virtual IPtr<IMetaInfo> GetMetaInfoCommande() = 0;
};

// A change of one data item of a database, stored in its file after the data sections and sent
// to replicas. Its fields start with the target's name, which a reader resolves through the
// serialisation context; the file format stores the class under its alias.
//
// Each concrete class states KZ_COMMANDE(Classe, Parente) and a static MetaInfoAlias() that
// declares its alias (DeclarerAliasCommande), and is registered at start-up with
// EnregistrerCommande<Classe>(), so that a reader meeting its alias can build it.
class TCommandeModification : public TImplemente<TObjetSerialisable, IFSFichierCommandes> {
 public:
  KZ_CLASSE(TCommandeModification, TObjetSerialisable)

  explicit TCommandeModification(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}

  TCustomNetDonnee* GetCible() const { return FCible; }
  void SetCible(TCustomNetDonnee* ACible) { FCible = ACible; }

  // The command-file form is the complete one.
  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    Ecrire(AFormateur, AFormat);
  }
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    Lire(AFormateur, AFormat);
  }
  void SerialiserCommandes(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    Ecrire(AFormateur, AFormat);
  }
  void DeserialiserCommandes(IFormatter& AFormateur,
                             TypeClasseFormatSerialisation AFormat) override {
    Lire(AFormateur, AFormat);
  }

  // The target's name; reading finds the target by name in the formatter's context, which must
  // be a data item (else EInvalidCast).
  virtual void Ecrire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);
  virtual void Lire(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat);

  // Links a command class and its alias both ways: the class's meta-information gets the alias
  // (IAvecAliasCommande), the alias's the class, looked up by name (IAliasCommande). Once only.
  static void LierAlias(IMetaInfoClasse& AMetaInfoClasse, IPtr<IMetaInfo> AMetaInfoAlias);

 protected:
  ~TCommandeModification() override = default;

 private:
  TCustomNetDonnee* FCible = nullptr;  // not owned
};

// A command on the articles of a persisted table.
class TCommandeModificationArticle : public TCommandeModification {
 public:
  KZ_CLASSE(TCommandeModificationArticle, TCommandeModification)
  using TCommandeModification::TCommandeModification;

  virtual IPtr<IResultat> ExecuterSurTable(TNetXi& ATable) = 0;

 protected:
  ~TCommandeModificationArticle() override = default;
};

// The alias meta-information of a command class: a GUID and a two-letter name.
IPtr<IMetaInfo> DeclarerAliasCommande(const TGUID& AGuid, const String& ANom);

// The command's class meta-information, linked to its alias on first use.
#define KZ_COMMANDE(Nom, Parente)                                                       \
  KZ_CLASSE(Nom, Parente)                                                               \
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override {                                  \
    IPtr<IMetaInfoClasse> metaInfo = TObjetSerialisable::DeclarerMetaInfoClasse<Nom>(); \
    TCommandeModification::LierAlias(*metaInfo, Nom::MetaInfoAlias());                  \
    return metaInfo;                                                                    \
  }

template <class T>
void EnregistrerCommande() {
  IPtr<IMetaInfoClasse> metaInfo = TObjetSerialisable::DeclarerMetaInfoClasse<T>();
  TCommandeModification::LierAlias(*metaInfo, T::MetaInfoAlias());
}

// Registers "IAvecAliasCommande" and "IAliasCommande".
void EnregistrerMetaInfoCommandes();
