#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "CommunProduits/Serialisation/ExceptionSerialisable.h"
#include "CommunProduits/Serialisation/ObjetSerialisable.h"
#include "CommunProduits/Serialisation/Resultats.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/Support/Support.h"

namespace {

KZ_DECLARER_EXCEPTION_SERIALISABLE(EExceptionDerivee, EExceptionSerialisable);

// Counts its constructions and destructions; reads an integer, then a string.
class TSonde : public TObjetSerialisable {
 public:
  KZ_OBJET_SERIALISABLE(TSonde, TObjetSerialisable)
  explicit TSonde(TCreationVirtuelle ACreation) : TObjetSerialisable(ACreation) { ++Construites; }
  ~TSonde() override { ++Detruites; }

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.EcrireEntier(Valeur);
    AFormateur.EcrireChaine(u"fin");
  }
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    Valeur = AFormateur.LireEntier();
    AFormateur.LireChaine();
  }

  int32_t Valeur = 0;
  static inline int Construites = 0;
  static inline int Detruites = 0;
};

// Writes nothing of its own.
class TMuet : public TObjetSerialisable {
 public:
  KZ_OBJET_SERIALISABLE(TMuet, TObjetSerialisable)
  using TObjetSerialisable::TObjetSerialisable;
};

// An object that is not interfaced, and a factory that makes it.
class TNonInterfacable : public TObject {
 public:
  KZ_CLASSE(TNonInterfacable, TObject)
  TNonInterfacable() { ++Vivants; }
  ~TNonInterfacable() override { --Vivants; }
  static inline int Vivants = 0;
};

class TInstanciateurNonInterfacable : public TCustomInstanciateur {
 public:
  KZ_CLASSE(TInstanciateurNonInterfacable, TCustomInstanciateur)
  TInstanciateurNonInterfacable() : TCustomInstanciateur(&TNonInterfacable::Classe()) {}
  TObject* Instancier() override { return new TNonInterfacable; }
};

std::string HexaNom(const char* ANom) {
  TBytes octets(4);
  octets[0] = static_cast<uint8_t>(std::strlen(ANom));
  octets.insert(octets.end(), ANom, ANom + std::strlen(ANom));
  return EnHexa(octets);
}

class ObjetsSerialisables : public TTestObjets {
 protected:
  void SetUp() override {
    TObjetSerialisable::DeclarerMetaInfoClasse<TSonde>();
    TObjetSerialisable::DeclarerMetaInfoClasse<TMuet>();
    EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionDerivee>();
    TSonde::Construites = TSonde::Detruites = 0;
  }
};

TEST_F(ObjetsSerialisables, AnErrorIsItsClassNameItsSubResultsThenItsMessage) {
  auto erreur = CreerReference<TErreur>(u"m");
  const IPtr<IErreur> garde(erreur);
  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  Binaire(ecrivain).EcrireObjet(erreur.get(), TFSTout::Classe());
  EXPECT_EQ(EnHexa(OctetsEcrits(Binaire(ecrivain))),
            "07 00 00 00 54 45 52 52 45 55 52 00 00 00 00 01 00 00 00 6D");

  TObjetPossede lu = FormateurSur(OctetsEcrits(Binaire(ecrivain)))->LireObjet(TFSTout::Classe());
  ASSERT_TRUE(lu);
  EXPECT_EQ(lu->ClasseType().Nom, StringView(u"TErreur"));
  EXPECT_EQ(Supports<IResultat>(static_cast<TErreur*>(lu.get()))->GetMessage(), u"m");
}

TEST_F(ObjetsSerialisables, ExceptionsAreTheirClassNameThenTheirTexts) {
  struct {
    std::function<void(IFormatter&)> Ecrire;
    std::string Hexa;
  } cas[] = {
      {[](IFormatter& f) {
         EExceptionSerialisable e(u"x");
         f.EcrireObjet(&e, TFSTout::Classe());
       },
       HexaNom("EEXCEPTIONSERIALISABLE") + " 01 00 00 00 78"},
      {[](IFormatter& f) {
         EExceptionSerialisableAvecTitre e(u"x", u"t");
         f.EcrireObjet(&e, TFSTout::Classe());
       },
       HexaNom("EEXCEPTIONSERIALISABLEAVECTITRE") + " 01 00 00 00 78 01 00 00 00 74"},
      {[](IFormatter& f) {
         EExceptionRendueSerialisable e(u"x", u"EConvertError");
         f.EcrireObjet(&e, TFSTout::Classe());
       },
       HexaNom("EEXCEPTIONRENDUESERIALISABLE") + " 01 00 00 00 78 0D 00 00 00 " +
           EnHexa(OctetsHexa("45 43 6F 6E 76 65 72 74 45 72 72 6F 72"))},
      {[](IFormatter& f) {
         EResultat e{IPtr<IResultat>()};
         f.EcrireObjet(&e, TFSTout::Classe());
       },
       HexaNom("ERESULTAT") + " 00 00 00 00 03 00 00 00 4E 49 4C"},
  };
  for (const auto& c : cas) EXPECT_EQ(HexaEcrit(c.Ecrire), c.Hexa);
}

TEST_F(ObjetsSerialisables, ExceptionsComeBackAsTheirOwnClass) {
  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  EExceptionDerivee derivee(u"d");
  EExceptionSerialisableAvecTitre avecTitre(u"a", u"t");
  EExceptionRendueSerialisable rendue(u"r", u"ERangeError");
  for (EExceptionSerialisable* e :
       std::initializer_list<EExceptionSerialisable*>{&derivee, &avecTitre, &rendue})
    Binaire(ecrivain).EcrireObjet(e, TFSTout::Classe());

  TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsEcrits(Binaire(ecrivain)));
  TObjetPossede lu = Binaire(lecteur).LireObjet(TFSTout::Classe());
  EExceptionSerialisable* exception = CommeExceptionSerialisable(lu.get());
  ASSERT_NE(exception, nullptr);
  EXPECT_EQ(exception->NomClasse(), u"EExceptionDerivee");
  EXPECT_RAISES_MESSAGE(exception->Relancer(), EExceptionDerivee, u"d");

  lu = Binaire(lecteur).LireObjet(TFSTout::Classe());
  auto* titre = static_cast<EExceptionSerialisableAvecTitre*>(CommeExceptionSerialisable(lu.get()));
  EXPECT_EQ(titre->ClasseType().Nom, StringView(u"EExceptionSerialisableAvecTitre"));
  EXPECT_EQ(titre->Message(), u"a");
  EXPECT_EQ(titre->Titre(), u"t");

  lu = Binaire(lecteur).LireObjet(TFSTout::Classe());
  auto* relue = static_cast<EExceptionRendueSerialisable*>(CommeExceptionSerialisable(lu.get()));
  EXPECT_EQ(relue->Message(), u"r");
  EXPECT_EQ(relue->NomClasseExceptionOrigine(), u"ERangeError");
}

TEST_F(ObjetsSerialisables, AResultExceptionKeepsItsMessageOrTakesItsResults) {
  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  EResultat sansResultat{IPtr<IResultat>()};
  sansResultat.SetMessage(u"seul");
  Binaire(ecrivain).EcrireObjet(&sansResultat, TFSTout::Classe());
  EResultatAnnulation avecResultat(
      IPtr<IResultat>(CreerReference<IErreur, TErreurAnnulation>(u"annulé")));
  Binaire(ecrivain).EcrireObjet(&avecResultat, TFSTout::Classe());

  TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsEcrits(Binaire(ecrivain)));
  TObjetPossede lu = Binaire(lecteur).LireObjet(TFSTout::Classe());
  auto* premier = static_cast<EResultat*>(CommeExceptionSerialisable(lu.get()));
  EXPECT_EQ(premier->Message(), u"seul");
  EXPECT_FALSE(premier->GetResultat());

  lu = Binaire(lecteur).LireObjet(TFSTout::Classe());
  auto* second = static_cast<EResultat*>(CommeExceptionSerialisable(lu.get()));
  EXPECT_EQ(second->NomClasse(), u"EResultatAnnulation");
  EXPECT_EQ(second->Message(), u"annulé");
  ASSERT_TRUE(second->GetResultat());
  EXPECT_TRUE(second->GetResultat()->EstAnnulation());
  EXPECT_EQ(Supports<IExceptionAvecResultat>(IPtr<IFSTout>(second))->GetResultat(),
            second->GetResultat());
}

TEST_F(ObjetsSerialisables, ExceptionInterfacesAreNotCounted) {
  EExceptionSerialisable exception(u"x");
  IPtr<IAvecMetaInfoClasse> avecMetaInfo = Supports<IAvecMetaInfoClasse>(IPtr<IFSTout>(&exception));
  EXPECT_EQ(avecMetaInfo->_AddRef(), 1);
  EXPECT_EQ(avecMetaInfo->_Release(), 1);
  avecMetaInfo = nullptr;
  EXPECT_EQ(exception.Message(), u"x") << "still alive";
  void* rien = nullptr;
  EXPECT_EQ(exception.QueryInterface(IResultat::IID, &rien), E_NOINTERFACE);
}

TEST_F(ObjetsSerialisables, CaughtExceptionsAreWrittenForTransport) {
  struct TAutre : std::exception {};
  struct {
    std::function<void()> Lever;
    const char16_t* Classe;
    const char16_t* Message;
    const char16_t* Origine;
  } cas[] = {
      {[] { throw std::out_of_range("hors"); }, u"EExceptionRendueSerialisable", u"hors",
       u"ERangeError"},
      {[] { throw TAutre(); }, u"EExceptionRendueSerialisable", u"std::exception", u"Exception"},
      {[] { throw EConvertError(u"conv"); }, u"EExceptionRendueSerialisable", u"conv",
       u"EConvertError"},
      {[] { throw EExceptionDerivee(u"moi"); }, u"EExceptionDerivee", u"moi", nullptr},
  };
  for (const auto& c : cas) {
    TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
    try {
      c.Lever();
    } catch (const std::exception& e) {
      EcrireExceptionPourTransport(Binaire(ecrivain), e);
    }
    TObjetPossede lu = FormateurSur(OctetsEcrits(Binaire(ecrivain)))->LireObjet(TFSTout::Classe());
    EExceptionSerialisable* exception = CommeExceptionSerialisable(lu.get());
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(exception->NomClasse(), c.Classe);
    EXPECT_EQ(exception->Message(), c.Message);
    if (c.Origine) {
      EXPECT_EQ(static_cast<EExceptionRendueSerialisable*>(exception)->NomClasseExceptionOrigine(),
                c.Origine);
    }
  }
}

TEST_F(ObjetsSerialisables, AFailedReadFreesTheHalfReadObject) {
  const std::string sonde = HexaNom("TSONDE") + " 05 00 00 00";
  EXPECT_RAISES_MESSAGE(FormateurSur(OctetsHexa(sonde))->LireObjet(TFSTout::Classe()), Exception,
                        u"Erreur de lecture du flux");
  EXPECT_EQ(TSonde::Construites, 1);
  EXPECT_EQ(TSonde::Detruites, 1);

  EXPECT_RAISES_MESSAGE(FormateurSur(OctetsHexa(sonde))->LireObjetInterface(TFSTout::Classe()),
                        Exception, u"Erreur de lecture du flux");
  EXPECT_EQ(TSonde::Detruites, 2);
}

TEST_F(ObjetsSerialisables, ObjectsReadAreHeldByTheirReaderOnly) {
  const TBytes octets = OctetsHexa(HexaNom("TSONDE") + " 05 00 00 00 00 00 00 00");
  IPtr<IInterface> interface = FormateurSur(octets)->LireObjetInterface(TFSTout::Classe());
  EXPECT_EQ(TSonde::Detruites, 0) << "alive while referenced, after its formatter is gone";
  interface = nullptr;
  EXPECT_EQ(TSonde::Detruites, 1);

  TObjetPossede objet = FormateurSur(octets)->LireObjet(TFSTout::Classe());
  EXPECT_EQ(static_cast<TSonde*>(objet.get())->Valeur, 5);
  IPtr<IFSTout> gardee = Supports<IFSTout>(static_cast<TSonde*>(objet.get()));
  objet.Vider();
  EXPECT_EQ(TSonde::Detruites, 1) << "an interface taken keeps it";
  gardee = nullptr;
  EXPECT_EQ(TSonde::Detruites, 2);
}

TEST_F(ObjetsSerialisables, ANameIsConsumedBeforeItsLookupFails) {
  TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsHexa(HexaNom("ZZZZZ") + " 01 02"));
  EXPECT_RAISES_MESSAGE(Binaire(lecteur).LireObjet(TFSTout::Classe()), Exception,
                        u"Les méta-informations de nom \"ZZZZZ\" sont incomplètes ou manquantes.");
  EXPECT_EQ(lecteur->GetFlux().Position(), 9u);
}

TEST_F(ObjetsSerialisables, MetaInformationThatCannotMakeObjectsIsRefused) {
  EXPECT_RAISES_MESSAGE(FormateurSur(OctetsHexa(HexaNom("IFSTout")))->LireObjet(TFSTout::Classe()),
                        Exception,
                        u"Pas d'instanciateur pour les méta-informations de nom IFSTout");
  EXPECT_RAISES_MESSAGE(FormateurSur(OctetsHexa(HexaNom("IFSTOUT")))->LireClasse(), Exception,
                        u"Le type IFSTout n'est pas une classe");

  IPtr<IMetaInfoClasse> metaInfo =
      TSingletonMetaInfo::GetMetaInfoClasse(&TNonInterfacable::Classe());
  const auto instanciateur = CreerReference<IAvecConteneur, TInstanciateurNonInterfacable>();
  metaInfo->AjouterInterfaceDeleguee(IInstanciateur::IID, instanciateur.get());
  EXPECT_RAISES_MESSAGE(
      FormateurSur(OctetsHexa(HexaNom("TNONINTERFACABLE")))->LireObjet(TFSTout::Classe()),
      Exception, u"On ne sait desérialiser que des objets interfaçables");
  EXPECT_EQ(TNonInterfacable::Vivants, 0);
}

TEST_F(ObjetsSerialisables, WritingNeedsInterfacesAndMetaInformation) {
  TNonInterfacable simple;
  EXPECT_RAISES_MESSAGE(NouveauFormateur()->EcrireObjet(&simple, TFSTout::Classe()), Exception,
                        u"La classe TNonInterfacable n'implémente pas IInterface");
  auto contexte = CreerReference<IContexteSerialisation, TContexteSerialisation>(nullptr);
  EXPECT_RAISES_MESSAGE(NouveauFormateur()->EcrireObjetInterface(contexte.get(), TFSTout::Classe()),
                        Exception, u"L'interface ne supporte pas IAvecMetaInfoClasse");
}

TEST_F(ObjetsSerialisables, ClassesTravelAsTheirMetaInformation) {
  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  Binaire(ecrivain).EcrireClasse(&TErreur::Classe());
  EXPECT_EQ(EnHexa(OctetsEcrits(Binaire(ecrivain))), HexaNom("TERREUR"));
  EXPECT_EQ(FormateurSur(OctetsEcrits(Binaire(ecrivain)))->LireClasse(), &TErreur::Classe());
}

TEST_F(ObjetsSerialisables, InstanciatorsAreRegisteredOnceAndKeepTheirClassRule) {
  IPtr<IMetaInfoClasse> metaInfo = TObjetSerialisable::DeclarerMetaInfoClasse<TSonde>();
  EXPECT_EQ(Supports<IInstanciateur>(metaInfo),
            Supports<IInstanciateur>(TObjetSerialisable::DeclarerMetaInfoClasse<TSonde>()));
  auto* sonde = static_cast<TSonde*>(Supports<IInstanciateur>(metaInfo)->Instancier());
  IPtr<IFSTout>{sonde}.Vider();
  EXPECT_EQ(TSonde::Detruites, 0) << "created with ALibererAZero false";
  Detruire(sonde);

  auto* libre =
      static_cast<TSonde*>(Supports<IInstanciateurObjetSerialisable>(metaInfo)->Instancier(true));
  IPtr<IFSTout>{libre}.Vider();
  EXPECT_EQ(TSonde::Detruites, 2) << "created with ALibererAZero true";
}

TEST_F(ObjetsSerialisables, AClassThatWritesNothingStillRoundTrips) {
  auto muet = CreerReference<IFSTout, TMuet>(TCreationVirtuelle{true});
  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  Binaire(ecrivain).EcrireObjetInterface(muet.get(), TFSTout::Classe());
  TObjetPossede lu = FormateurSur(OctetsEcrits(Binaire(ecrivain)))->LireObjet(TFSTout::Classe());
  EXPECT_EQ(&lu->ClasseType(), &TMuet::Classe());
}

TBytes ResultatsImbriques(int AProfondeur) {
  TBytes octets;
  const TBytes nom = OctetsHexa(HexaNom("TRESULTAT"));
  for (int i = 0; i < AProfondeur; ++i) {
    octets.insert(octets.end(), nom.begin(), nom.end());
    const int32_t nombre = i + 1 < AProfondeur ? 1 : 0;
    octets.insert(octets.end(), reinterpret_cast<const uint8_t*>(&nombre),
                  reinterpret_cast<const uint8_t*>(&nombre) + 4);
  }
  return octets;
}

TEST_F(ObjetsSerialisables, NestingIsBoundedSoThatAPeerCannotExhaustTheStack) {
  TObjetPossede profond = FormateurSur(ResultatsImbriques(256))->LireObjet(TFSTout::Classe());
  EXPECT_TRUE(profond);
  EXPECT_RAISES_MESSAGE(FormateurSur(ResultatsImbriques(300))->LireObjet(TFSTout::Classe()),
                        Exception, u"Erreur de lecture du flux");
  TPossede<TBinaryFormatter> lecteur = FormateurSur(ResultatsImbriques(257));
  EXPECT_RAISES_MESSAGE(Binaire(lecteur).LireObjetInterface(TFSTout::Classe()), Exception,
                        u"Erreur de lecture du flux");
}

TEST_F(ObjetsSerialisables, TheLibraryUnitRegistersItsKinds) {
  for (const char16_t* nom :
       {u"IFSTout", u"IFSPourTrace", u"IFSSerialisationGeneriqueV1",
        u"IFSSerialisationGeneriqueV1SousParametre", u"IInstanciateurObjetSerialisable"})
    EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(nom)) << EnUtf8(nom);
  for (const char16_t* nom : {u"EExceptionSerialisable", u"EExceptionSerialisableAvecTitre",
                              u"EExceptionRendueSerialisable", u"EResultat", u"EResultatAnnulation",
                              u"TErreur", u"TErreurAnnulation"})
    EXPECT_TRUE(Supports<IInstanciateur>(TSingletonMetaInfo::GetMetaInfoParNom(nom)))
        << EnUtf8(nom);
}

}  // namespace
