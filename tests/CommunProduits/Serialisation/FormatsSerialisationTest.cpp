/*
 * Format classes decide which serialisation method of an object runs, according to the interfaces
 * the object answers. The small classes below log a different call from each of their methods, and
 * a recording formatter keeps those calls as texts, so the expected lists show which method was
 * chosen. Writing goes through EcrireObjetInterface, which frames the calls with the object's
 * class name and an end mark, while reading calls the format class directly. The tests cover the
 * fallback to older or complete forms, the passing of the format to sub-objects, and objects that
 * lack markers or interfaces.
 */
#include "CommunProduits/Serialisation/FormatsSerialisation.h"

#include <gtest/gtest.h>

#include "CommunProduits/Serialisation/ObjetSerialisable.h"
#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/Support/FormateurEnregistreur.h"

namespace {

using TAppels = std::vector<std::string>;

// Answers IFSTout only, and passes the format class on to its sub-object.
class TToutSeul : public TObjetSerialisable {
 public:
  KZ_OBJET_SERIALISABLE(TToutSeul, TObjetSerialisable)
  explicit TToutSeul(TCreationVirtuelle ACreation) : TObjetSerialisable(ACreation) {}

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    FormatRecu = AFormat;
    AFormateur.EcrireEntier(1);
    // The received format is passed on, not the complete one, so a sub-object can still use its
    // trace form when this object has none.
    if (Sous) AFormateur.EcrireObjetInterface(Sous.get(), AFormat);
  }
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation AFormat) override {
    FormatRecu = AFormat;
    AFormateur.LireEntier();
  }

  // Null unless a test sets it, in which case the sub-object is written after the integer.
  IPtr<IFSTout> Sous;
  // Stays null until one of the two methods runs, which lets a test prove that neither was called.
  TypeClasseFormatSerialisation FormatRecu = nullptr;
};

// Offers both a complete and a trace form; the text written tells which one the dispatch took.
class TAvecTrace : public TImplemente<TObjetSerialisable, IFSPourTrace> {
 public:
  KZ_OBJET_SERIALISABLE(TAvecTrace, TObjetSerialisable)
  explicit TAvecTrace(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.EcrireChaine(u"tout");
  }
  void SerialiserPourTrace(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.EcrireChaine(u"trace");
  }
};

// Adds a first version to the complete form. Reading logs a string for the complete form and an
// integer for V1; the read calls identify the method and do not mirror what was written.
class TV1 : public TImplemente<TObjetSerialisable, IFSSerialisationGeneriqueV1> {
 public:
  KZ_OBJET_SERIALISABLE(TV1, TObjetSerialisable)
  explicit TV1(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}

  void Serialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.EcrireChaine(u"tout");
  }
  void Deserialiser(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.LireChaine();
  }
  void SerialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.EcrireChaine(u"v1");
  }
  void DeserialiserV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.LireEntier();
  }
};

// Inherits the complete and V1 forms and adds the sub-parameter form, so it can answer at each
// level of the fallback chain. Reading a cardinal sets it apart from the integer of V1.
class TSousParametre : public TImplemente<TV1, IFSSerialisationGeneriqueV1SousParametre> {
 public:
  KZ_OBJET_SERIALISABLE(TSousParametre, TV1)
  explicit TSousParametre(TCreationVirtuelle ACreation) : TImplemente(ACreation) {}

  void SerialiserSousParametreV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.EcrireChaine(u"sp");
  }
  void DeserialiserSousParametreV1(IFormatter& AFormateur, TypeClasseFormatSerialisation) override {
    AFormateur.LireCardinal();
  }
};

// Described, but answering no format marker.
class TSansMarqueur : public TImplemente<TObjetInterfacable, IAvecMetaInfoClasse> {
 public:
  KZ_CLASSE(TSansMarqueur, TObjetInterfacable)
  TSansMarqueur() : TImplemente(true) {}
  // Supplies the class name that the writer puts in front of the object, the one thing written for
  // it.
  IPtr<IMetaInfoClasse> GetMetaInfoClasse() override {
    return TSingletonMetaInfo::GetMetaInfoClasse(&Classe());
  }
};

template <class T>
IPtr<IInterface> Nouveau() {
  // Returned as the base interface so that objects of different classes fit in one table.
  return IPtr<IInterface>(CreerReference<T>(TCreationVirtuelle{true})->CommeInterface());
}

class FormatsSerialisation : public TTestObjets {
 protected:
  TAppels Ecrire(IInterface* AInstance, TypeClasseFormatSerialisation AFormat) {
    // A new recorder for each call, so that the list returned holds that call alone.
    auto enregistreur = CreerPossede<TFormateurEnregistreur>();
    enregistreur->EcrireObjetInterface(AInstance, AFormat);
    return enregistreur->Appels;
  }
  TAppels Lire(IInterface* AInstance, TypeClasseFormatSerialisation AFormat) {
    auto enregistreur = CreerPossede<TFormateurEnregistreur>();
    // No class name or end mark appears in the lists read, because the format class is called
    // without going through the formatter's object method.
    AFormat->Deserialiser(AInstance, *enregistreur);
    return enregistreur->Appels;
  }
};

TEST_F(FormatsSerialisation, ATraceOfACompleteFormTracesItsSubObjects) {
  auto parent = CreerReference<TToutSeul>(TCreationVirtuelle{true});
  // Passed to the dispatch as an interface, while parent remains the way to reach the fields of
  // the class.
  IPtr<IFSTout> garde(parent);
  parent->Sous = CreerReference<IFSTout, TAvecTrace>(TCreationVirtuelle{true});

  // The parent has no trace form and falls back to its complete one, but its sub-object still
  // writes "trace".
  EXPECT_EQ(Ecrire(garde.get(), TFSPourTrace::Classe()),
            (TAppels{"Objet TTOUTSEUL", "EcrireEntier 1", "Objet TAVECTRACE", "EcrireChaine trace",
                     "FinObjet", "FinObjet"}));
  EXPECT_EQ(parent->FormatRecu, TFSPourTrace::Classe()) << "the class the dispatch started on";
  EXPECT_EQ(Ecrire(garde.get(), TFSTout::Classe()),
            (TAppels{"Objet TTOUTSEUL", "EcrireEntier 1", "Objet TAVECTRACE", "EcrireChaine tout",
                     "FinObjet", "FinObjet"}));
}

TEST_F(FormatsSerialisation, TracesAreNeverRead) {
  auto objet = CreerReference<TToutSeul>(TCreationVirtuelle{true});
  IPtr<IFSTout> garde(objet);
  // Reading with the trace format does nothing at all: no call is logged and the object is not
  // even reached, as its null FormatRecu shows. The complete format then reads the same object
  // normally.
  EXPECT_TRUE(Lire(garde.get(), TFSPourTrace::Classe()).empty());
  EXPECT_EQ(objet->FormatRecu, nullptr);
  EXPECT_EQ(Lire(garde.get(), TFSTout::Classe()), TAppels{"LireEntier"});
}

// The sub-parameter format tries its own form, then V1, then the complete form. The search never
// goes towards a more specific form: asked for V1, TSousParametre writes "v1" and not "sp".
TEST_F(FormatsSerialisation, OlderFormsFallBackAlongTheirChain) {
  struct {
    IPtr<IInterface> Instance;
    TypeClasseFormatSerialisation Format;
    TAppels Ecrit;
    TAppels Lu;
  } cas[] = {
      {Nouveau<TV1>(),
       TFSSerialisationGeneriqueV1SousParametre::Classe(),
       {"Objet TV1", "EcrireChaine v1", "FinObjet"},
       {"LireEntier"}},
      {Nouveau<TSousParametre>(),
       TFSSerialisationGeneriqueV1SousParametre::Classe(),
       {"Objet TSOUSPARAMETRE", "EcrireChaine sp", "FinObjet"},
       {"LireCardinal"}},
      {Nouveau<TSousParametre>(),
       TFSSerialisationGeneriqueV1::Classe(),
       {"Objet TSOUSPARAMETRE", "EcrireChaine v1", "FinObjet"},
       {"LireEntier"}},
      {Nouveau<TToutSeul>(),
       TFSSerialisationGeneriqueV1SousParametre::Classe(),
       {"Objet TTOUTSEUL", "EcrireEntier 1", "FinObjet"},
       {"LireEntier"}},
      {Nouveau<TAvecTrace>(),
       TFSSerialisationGeneriqueV1::Classe(),
       {"Objet TAVECTRACE", "EcrireChaine tout", "FinObjet"},
       {}},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(Ecrire(c.Instance.get(), c.Format), c.Ecrit);
    EXPECT_EQ(Lire(c.Instance.get(), c.Format), c.Lu);
  }
}

TEST_F(FormatsSerialisation, AnObjectWithoutMarkersWritesOnlyItsMetaInformation) {
  auto sansMarqueur = CreerReference<IAvecMetaInfoClasse, TSansMarqueur>();
  EXPECT_EQ(Ecrire(sansMarqueur.get(), TFSTout::Classe()),
            (TAppels{"Objet TSANSMARQUEUR", "FinObjet"}));
  TPossede<TBinaryFormatter> binaire = NouveauFormateur();
  Binaire(binaire).EcrireObjetInterface(sansMarqueur.get(), TFSPourTrace::Classe());
  // A four-byte length followed by the 13 characters of TSANSMARQUEUR, one byte each, and nothing
  // for the content.
  EXPECT_EQ(OctetsEcrits(Binaire(binaire)).size(), 4u + 13u);
}

TEST_F(FormatsSerialisation, ObjectsWithoutInterfacesAreSkipped) {
  TObject simple;
  auto enregistreur = CreerPossede<TFormateurEnregistreur>();
  // A plain TObject answers no interface, so writing and reading both leave the recorder empty.
  TFSTout::Classe()->SerialiserObjet(&simple, *enregistreur);
  TFSTout::Classe()->DeserialiserObjet(&simple, *enregistreur);
  EXPECT_TRUE(enregistreur->Appels.empty());

  auto objet = CreerPossede<TToutSeul>(TCreationVirtuelle{false});
  TFSTout::Classe()->SerialiserObjet(objet.get(), *enregistreur);
  // The object's own method runs, without a class name or end mark since SerialiserObjet is called
  // directly, and with no sub-object since Sous is null.
  EXPECT_EQ(enregistreur->Appels, TAppels{"EcrireEntier 1"});
}

}  // namespace
