#include "CommunProduits/Serialisation/Descriptions/CorrespondanceDescriptions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "tests/CommunProduits/Serialisation/Descriptions/InterfacesTest.h"
#include "tests/CommunProduits/Serialisation/Descriptions/OutilsDescriptions.h"
#include "tests/Support/FormateurEnregistreur.h"
#include "tests/Support/Support.h"

namespace {

using namespace InterfacesTest;

struct TypePaire {
  int32_t X = 0;
  int32_t Y = 0;
};
KZ_ENREGISTREMENT_INVOCABLE(TypePaire, 8, (X, 0), (Y, 4))

using TypeEntiers = std::vector<int32_t>;

KZ_INTERFACE_INVOCABLE(IPetit, "{A1B2C3D4-0102-0304-0506-0708090A0B0C}", IInterface,
                       (Calculer, int32_t, (Const, String, ANom), (Const, TypeEntiers, AValeurs),
                        (Var, TypePaire, APaire), (Out, IPtr<IRappel>, ARappel)));

// Expected bytes, written from the forms' tables.
class TAttendu {
 public:
  TAttendu& Octet(uint8_t AValeur) { return Ajouter({AValeur}); }
  TAttendu& Entier(int32_t AValeur) {
    const auto u = static_cast<uint32_t>(AValeur);
    return Ajouter({uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
  }
  TAttendu& Chaine(std::string_view AUtf8) {
    Entier(static_cast<int32_t>(AUtf8.size()));
    FOctets.insert(FOctets.end(), AUtf8.begin(), AUtf8.end());
    return *this;
  }
  TAttendu& Guid(const TGUID& AGuid) {
    const auto octets = AGuid.Octets();
    FOctets.insert(FOctets.end(), octets.begin(), octets.end());
    return *this;
  }
  const TBytes& Octets() const { return FOctets; }

 private:
  TAttendu& Ajouter(std::initializer_list<uint8_t> AOctets) {
    FOctets.insert(FOctets.end(), AOctets);
    return *this;
  }
  TBytes FOctets;
};

class FormesDescription : public TTestDescriptions {
 protected:
  static TBytes Ecrire(IInfoServiceInvocable& ADescription, TypeClasseFormatSerialisation AFormat) {
    TPossede<TBinaryFormatter> formateur = NouveauFormateur();
    AFormat->Serialiser(&ADescription, Binaire(formateur));
    return OctetsEcrits(Binaire(formateur));
  }
  static IPtr<IInfoServiceInvocable> Lire(const TBytes& AOctets,
                                          TypeClasseFormatSerialisation AFormat) {
    auto description = CreerReference<IInfoServiceInvocable, TInfoServiceInvocable>(0);
    TPossede<TBinaryFormatter> formateur = FormateurSur(AOctets);
    AFormat->Deserialiser(description.get(), Binaire(formateur));
    EXPECT_EQ(Binaire(formateur).GetFlux().OctetsRestants(), 0u);
    return description;
  }

  const IPtr<IInfoServiceInvocable> FLocale = DescriptionDe<IPetit>();
};

constexpr std::string_view kRaw = "TSERIALISATEURPARAMETRERAW";

TEST_F(FormesDescription, TheCompleteFormFollowsTheTablesAndReadsBackToTheSameBytes) {
  TAttendu attendu;
  attendu.Guid(IPetit::IID).Chaine("IPetit").Entier(0).Entier(4);
  for (std::string_view nom : {"QueryInterface", "_AddRef", "_Release"})
    attendu.Chaine(nom).Octet(0).Entier(0).Entier(0).Entier(0);
  attendu.Chaine("Calculer").Octet(1).Entier(0).Entier(5);
  attendu.Chaine("Result").Octet(0x06).Chaine(kRaw).Entier(4).Entier(4).Octet(0).Octet(0);
  attendu.Chaine("ANom").Octet(0x05).Chaine("TSERIALISATEURPARAMETRESTRING").Octet(0).Octet(0);
  attendu.Chaine("AValeurs").Octet(0x05).Chaine("TSERIALISATEURPARAMETRETABLEAUDYNAMIQUE");
  attendu.Chaine("Elements").Octet(0).Chaine(kRaw).Entier(4).Entier(4).Octet(0).Octet(1);
  attendu.Octet(0).Octet(0);
  attendu.Chaine("APaire").Octet(0x07).Chaine("TSERIALISATEURPARAMETRERECORD").Octet(0).Entier(2);
  attendu.Chaine("X").Octet(0).Chaine(kRaw).Entier(4).Entier(4).Octet(0).Octet(0);
  attendu.Chaine("Y").Octet(0).Chaine(kRaw).Entier(4).Entier(4).Octet(0).Octet(0);
  attendu.Octet(0).Octet(0);
  attendu.Chaine("ARappel").Octet(0x06).Chaine("TSERIALISATEURPARAMETREINTERFACE");
  attendu.Guid(IRappel::IID).Octet(0).Octet(0);
  attendu.Entier(0);

  const TBytes octets = Ecrire(*FLocale, TFSTout::Classe());
  EXPECT_EQ(EnHexa(octets), EnHexa(attendu.Octets()));
  const IPtr<IInfoServiceInvocable> relue = Lire(octets, TFSTout::Classe());
  EXPECT_EQ(EnHexa(Ecrire(*relue, TFSTout::Classe())), EnHexa(octets));
  EXPECT_EQ(DifferenceMarshalling(*relue, *FLocale), u"");
  EXPECT_EQ(relue->GetMethode(3)->TaillePile(), 48);
}

TEST_F(FormesDescription, VersionOneCarriesTheLayoutAndReadsBackToTheSameBytes) {
  TAttendu attendu;
  attendu.Guid(IPetit::IID).Chaine("IPetit").Entier(4);
  for (std::string_view nom : {"QueryInterface", "_AddRef", "_Release"})
    attendu.Chaine(nom).Entier(32).Octet(0).Entier(0).Entier(16).Entier(0);
  attendu.Chaine("Calculer").Entier(48).Octet(1).Entier(0).Entier(16).Entier(5);
  attendu.Chaine("Result").Entier(0).Octet(0x02).Chaine(kRaw).Entier(4).Octet(0).Octet(0);
  attendu.Chaine("ANom").Entier(24).Octet(0x01).Chaine("TSERIALISATEURPARAMETRESTRING");
  attendu.Octet(0).Octet(0);
  attendu.Chaine("AValeurs").Entier(32).Octet(0x01);
  attendu.Chaine("TSERIALISATEURPARAMETRETABLEAUDYNAMIQUE");
  attendu.Chaine("Elements").Entier(0).Octet(0).Chaine(kRaw).Entier(4).Octet(0).Octet(1);
  attendu.Octet(0).Octet(0);
  attendu.Chaine("APaire").Entier(40).Octet(0x07).Chaine("TSERIALISATEURPARAMETRERECORD");
  attendu.Entier(8).Entier(2);
  attendu.Chaine("X").Entier(0).Octet(0).Chaine(kRaw).Entier(4).Octet(0).Octet(0);
  attendu.Chaine("Y").Entier(4).Octet(0).Chaine(kRaw).Entier(4).Octet(0).Octet(0);
  attendu.Octet(0).Octet(0);
  attendu.Chaine("ARappel").Entier(48).Octet(0x06).Chaine("TSERIALISATEURPARAMETREINTERFACE");
  attendu.Guid(IRappel::IID).Octet(0).Octet(0);

  const TBytes octets = Ecrire(*FLocale, TFSSerialisationGeneriqueV1::Classe());
  EXPECT_EQ(EnHexa(octets), EnHexa(attendu.Octets()));
  const IPtr<IInfoServiceInvocable> relue = Lire(octets, TFSSerialisationGeneriqueV1::Classe());
  EXPECT_EQ(EnHexa(Ecrire(*relue, TFSSerialisationGeneriqueV1::Classe())), EnHexa(octets));
  EXPECT_EQ(relue->GetAutorisationsSpeciales(), 256);
  EXPECT_TRUE(relue->GetMethode(3)->AvecValeurRetour());
  EXPECT_EQ(DifferenceMarshalling(*relue, *FLocale), u"");
}

TEST_F(FormesDescription, AReadDescriptionNoLongerMatchesOnceOneSizeOrOneModeChanges) {
  const TBytes octets = Ecrire(*FLocale, TFSTout::Classe());
  // The first "Entier(4)" after the result's serialiser name is its TailleUtile.
  const std::string hexa = EnHexa(octets);
  TBytes tailleChangee = octets;
  const size_t nomRaw = hexa.find(EnHexa(TBytes(kRaw.begin(), kRaw.end()))) / 3;
  tailleChangee[nomRaw + kRaw.size()] = 8;
  EXPECT_EQ(DifferenceMarshalling(*Lire(tailleChangee, TFSTout::Classe()), *FLocale),
            u"méthode Calculer, paramètre Result : TailleUtile 8, Alignement 4 au lieu de 4, 4");

  TBytes modeChange = octets;
  // The a-priori modes of ANom: const string {E, R} becomes var {E, S, R}.
  const std::string nom = EnHexa(TAttendu().Chaine("ANom").Octets());
  modeChange[hexa.find(nom) / 3 + 8] = 0x07;
  EXPECT_EQ(DifferenceMarshalling(*Lire(modeChange, TFSTout::Classe()), *FLocale),
            u"méthode Calculer, paramètre ANom : Modes 7 au lieu de 1");

  const IPtr<IInfoServiceInvocable> autre = DescriptionDe<IServiceTest>();
  EXPECT_EQ(DifferenceMarshalling(*autre, *FLocale),
            u"méthode Calculer : AvecValeurRetour différent");
  EXPECT_EQ(DifferenceMarshalling(*FLocale, *autre), u"4 méthodes au lieu d'au moins 13");
}

TEST_F(FormesDescription, TracesShowTheElementsInTheirOrder) {
  auto enregistreur = CreerPossede<TFormateurEnregistreur>();
  TFSPourTrace::Classe()->Serialiser(FLocale.get(), *enregistreur);
  std::vector<std::string> elements;
  for (const std::string& appel : enregistreur->Appels)
    if (appel.rfind("DebutElementEcriture ", 0) == 0) elements.push_back(appel.substr(21));
  const std::vector<std::string> debut{"GuidService",
                                       "NomService",
                                       "AutorisationsSpeciales",
                                       "Methodes",
                                       "Methode",
                                       "Classe",
                                       "Nom",
                                       "AvecValeurRetour",
                                       "TaillePile",
                                       "AutorisationsSpeciales",
                                       "OffsetInterface",
                                       "MasqueSse",
                                       "Parametres",
                                       "InfoCouplages"};
  ASSERT_GT(elements.size(), debut.size());
  EXPECT_EQ(std::vector<std::string>(elements.begin(), elements.begin() + debut.size()), debut);
  // The result of Calculer: the parameter's elements, then its serialiser's inside.
  const std::vector<std::string> parametre{"Parametre",
                                           "Classe",
                                           "Nom",
                                           "Offset",
                                           "ModesAPriori",
                                           "Mode",
                                           "Mode",
                                           "Modes",
                                           "Mode",
                                           "Serialisateur",
                                           "Classe",
                                           "TailleUtile",
                                           "Taille",
                                           "Alignement",
                                           "NePasLibererLaValeur",
                                           "PlusieursParametres"};
  auto trouve = std::search(elements.begin(), elements.end(), parametre.begin(), parametre.end());
  EXPECT_NE(trouve, elements.end());
  const auto& appels = enregistreur->Appels;
  EXPECT_NE(std::find(appels.begin(), appels.end(), "EcrireChaine TSerialisateurParametreRaw"),
            appels.end());
  EXPECT_NE(std::find(appels.begin(), appels.end(), "EcrireValeur TypeModeParametre"),
            appels.end());
}

TEST_F(FormesDescription, VersionOneTakesOnlyAFirstParameterNamedExactlyResultForAResult) {
  for (const auto& [nom, fonction] : {std::pair{"Result", true}, std::pair{"result", false}}) {
    TAttendu octets;
    octets.Chaine("M").Entier(32).Octet(0).Entier(0).Entier(16).Entier(1);
    octets.Chaine(nom).Entier(0).Octet(0x02).Chaine(kRaw).Entier(4).Octet(0).Octet(0);
    auto methode = CreerPossede<TInfoMethodeServiceInvocable>();
    TPossede<TBinaryFormatter> formateur = FormateurSur(octets.Octets());
    TFSSerialisationGeneriqueV1::Classe()->Deserialiser(methode->CommeInterface(),
                                                        Binaire(formateur));
    EXPECT_EQ(methode->AvecValeurRetour(), fonction) << nom;
  }
}

TEST_F(FormesDescription, PathsAndMethodsAreFoundByNameWhateverTheCase) {
  auto methode = CreerPossede<TInfoMethodeServiceInvocable>();
  methode->SetNom(u"GetNom");
  methode->CreerInfoParametres(2);
  methode->GetParametre(0).SetNom(u"A");
  methode->GetParametre(1).SetNom(u"Tab");
  methode->GetParametre(1).SetSerialisateur(SerialisateurDe<std::vector<int32_t>>());
  const auto& parametres = methode->Parametres();
  EXPECT_EQ(parametres.GetCheminParametre(u"Tab.Elements.@Indice"), (std::vector<int32_t>{1, 1}));
  EXPECT_EQ(parametres.GetCheminParametre(u"tab.elements"), (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(parametres.GetCheminParametre(u"Absent.Elements"), (std::vector<int32_t>{-1}));
  EXPECT_EQ(parametres.GetCheminParametre(u"A.Elements"), (std::vector<int32_t>{0}));

  EXPECT_EQ(FLocale->ChercherMethode(u"calculer"), FLocale->GetMethode(3));
  EXPECT_EQ(FLocale->ChercherMethode(u"_addref"), FLocale->GetMethode(1));
  EXPECT_EQ(FLocale->ChercherMethode(u"Absente"), nullptr);
}

TEST_F(FormesDescription, ReplacingASerialiserByAnIncompatibleOneRaisesAndKeepsTheOld) {
  auto methode = CreerPossede<TInfoMethodeServiceInvocable>();
  methode->CreerInfoParametres(2);
  TInfoParametreServiceInvocable& rappel = methode->GetParametre(0);
  rappel.SetSerialisateur(SerialisateurDe<IPtr<IRappel>>());
  ISerialisateurParametre* avant = rappel.Serialisateur();
  EXPECT_RAISES_MESSAGE(rappel.SetSerialisateur(SerialisateurDe<IPtr<IServiceTest>>()), Exception,
                        u"Les types sérialisateurs de paramètres sont incompatibles.");
  EXPECT_EQ(rappel.Serialisateur(), avant);
  rappel.SetSerialisateur(SerialisateurDe<IPtr<IRappel>>());

  TInfoParametreServiceInvocable& entier = methode->GetParametre(1);
  entier.SetSerialisateur(SerialisateurDe<int32_t>());
  entier.SetSerialisateur(SerialisateurDe<uint32_t>());
  EXPECT_RAISES_MESSAGE(entier.SetSerialisateur(SerialisateurDe<int64_t>()), Exception,
                        u"Les types sérialisateurs de paramètres sont incompatibles.");
  EXPECT_EQ(entier.Taille(), 4);
}

}  // namespace
