#include "CommunProduits/Serialisation/Champs/InfosChamps.h"

#include <vector>

#include "CommunProduits/Objets/Conteneurs/TableauIndexe.h"
#include "CommunProduits/Serialisation/Champs/ComparateurChamps.h"
#include "tests/Support/Support.h"

namespace {

enum class TypeJour : uint8_t { Lundi, Mardi, Mercredi, Jeudi, Vendredi, Samedi, Dimanche };
KZ_DECRIRE_ENUMERATION(TypeJour, Lundi, Mardi, Mercredi, Jeudi, Vendredi, Samedi, Dimanche)

struct TypeB {
  String c;
};
KZ_DECRIRE_ENREGISTREMENT(TypeB, KZ_CHAMP(c))

struct TypeEnregistrement {
  int32_t a = 0;
  TypeB b;
  TTableauIndexe<uint16_t, TypeJour> t;
};
KZ_DECRIRE_ENREGISTREMENT(TypeEnregistrement, KZ_CHAMP(a), KZ_CHAMP(b), KZ_CHAMP(t))

// A text form that fails on demand.
class TReprB : public TStringReprDecl {
 public:
  String ToStringRepr(const void* AContenu) const override {
    const String& c = static_cast<const TypeB*>(AContenu)->c;
    if (c == u"boum") throw Exception(u"boum");
    return u"<" + c + u">";
  }
};
const TReprB KReprB;

struct TypeBRepr {
  String c;
};
KZ_DECRIRE_ENREGISTREMENT_ATTRIBUTS(TypeBRepr, (DefaultStringRepr(&KReprB)), KZ_CHAMP(c))

struct TypeAvecRepr {
  int32_t a = 0;
  TypeBRepr b;
};
KZ_DECRIRE_ENREGISTREMENT(TypeAvecRepr, KZ_CHAMP(a), KZ_CHAMP(b))

std::vector<String> Noms(const TInfosChamps& AInfos) { return AInfos.GetNomChamps(); }

TEST(InfosChamps, NestedRecordsAndArraysIndexedByAnEnumerationAreNamedAndPlaced) {
  const auto infos = CreerInfosChamps(TypeInfoDe<TypeEnregistrement>());
  EXPECT_EQ(Noms(*infos),
            (std::vector<String>{u"a", u"b", u"b.c", u"t", u"t[Lundi]", u"t[Mardi]", u"t[Mercredi]",
                                 u"t[Jeudi]", u"t[Vendredi]", u"t[Samedi]", u"t[Dimanche]"}));
  const auto* t = infos->GetInfoChamp(u"t");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->Offset(), static_cast<int32_t>(offsetof(TypeEnregistrement, t)));
  EXPECT_EQ(t->TypeKind(), TypeGenre::tkArray);
  EXPECT_EQ(t->ValeursEnum().size(), 7u);
  for (int i = 0; i < 7; ++i) {
    const auto* jour = infos->GetListeChamps()[4 + i];
    EXPECT_EQ(jour->Offset(), t->Offset() + 2 * i);
    EXPECT_EQ(jour->Size(), 2);
    EXPECT_EQ(jour->Parent(), t);
  }
  EXPECT_EQ(infos->GetInfoChamp(u"B.C"), infos->GetInfoChamp(u"b.c"));
  EXPECT_EQ(infos->GetInfoChamp(u"b.c")->Offset(),
            static_cast<int32_t>(offsetof(TypeEnregistrement, b)));
  EXPECT_EQ(infos->GetInfoChamp(u"absent"), nullptr);
  EXPECT_EQ(TInfosChamps::GetInfoChamp(nullptr, u"a"), nullptr);
  EXPECT_EQ(infos->GetChamps(u"t[*]").size(), 7u);
  EXPECT_EQ(infos->GetChamps(u"t[*]")[6]->NomChamp(), u"t[Dimanche]");
  EXPECT_TRUE(infos->GetChamps(u"a[*]").empty());
  EXPECT_EQ(infos->GetListeChamps()[0]->ToString(), u"a @0 : tkInteger");
  EXPECT_TRUE(CreerInfosChamps(TypeInfoDe<int32_t>())->GetListeChamps().empty());
}

TEST(InfosChamps, StandardFilterShowsRecordsThroughTheirFieldsOrTheirTextForm) {
  const auto sans = CreerInfosChamps(TypeInfoDe<TypeEnregistrement>());
  EXPECT_EQ(sans->NomsChamps(mfStd).size(), 10u);
  EXPECT_EQ(sans->NomsChamps(mfStd)[1], u"b.c @8 : tkUString");
  const auto avec = CreerInfosChamps(TypeInfoDe<TypeAvecRepr>());
  EXPECT_EQ(avec->NomsChamps(mfStd),
            (std::vector<String>{u"a @0 : tkInteger", u"b @8 : tkRecord"}));
  EXPECT_EQ(avec->NomsChamps(mfRaw).size(), 3u);
  TypeAvecRepr valeur{4, {u"x"}};
  EXPECT_EQ(avec->StrContenuSimple(&valeur, mfStd), (std::vector<String>{u"4", u"<x>"}));
  valeur.b.c = u"boum";
  EXPECT_EQ(avec->StrContenuSimple(&valeur, mfStd)[1],
            u"<Invalide, exception dans TInfoChamp.StrContenuChamp>");
  EXPECT_EQ(avec->ContenuInexistant(mfStd), (std::vector<String>{u"<>", u"<>"}));
}

TEST(InfosChamps, ValuesShowAsTextAndArraysInBrackets) {
  const auto infos = CreerInfosChamps(TypeInfoDe<TypeEnregistrement>());
  TypeEnregistrement e;
  e.a = -12;
  e.b.c = u"texte";
  e.t[TypeJour::Mardi] = 65535;
  const auto textes = infos->StrContenuSimple(&e, mfRaw);
  EXPECT_EQ(textes[0], u"-12");
  EXPECT_EQ(textes[2], u"texte");
  EXPECT_EQ(textes[3], u"[0,65535,0,0,0,0,0]");
  EXPECT_EQ(textes[5], u"65535");
  EXPECT_EQ(textes[1], u"<Invalide, exception dans TInfoChamp.StrContenuChamp>");
  EXPECT_EQ(std::get<int64_t>(infos->GetInfoChamp(u"a")->GetValue(&e)), -12);
  EXPECT_EQ(infos->GetValuesAffichables(&e, mfRaw)[2].AsString, u"texte");
}

struct TypeDivers {
  bool drapeau = false;
  uint32_t numero = 0;
  TypeJour jour = TypeJour::Lundi;
};
KZ_DECRIRE_ENREGISTREMENT(TypeDivers, KZ_CHAMP(drapeau), KZ_CHAMP(numero), KZ_CHAMP(jour))

TEST(InfosChamps, TypedAccessorsTouchOnlyFieldsOfTheirExactType) {
  const auto infos = CreerInfosChamps(TypeInfoDe<TypeDivers>());
  TypeDivers d;
  const auto* drapeau = infos->GetInfoChamp(u"drapeau");
  const auto* numero = infos->GetInfoChamp(u"numero");
  drapeau->SetBoolean(&d, true);
  numero->SetCardinal(&d, 77);
  drapeau->SetCardinal(&d, 5);  // not a Cardinal: nothing written
  numero->SetBoolean(&d, false);
  EXPECT_TRUE(d.drapeau);
  EXPECT_EQ(d.numero, 77u);
  EXPECT_TRUE(drapeau->GetBoolean(&d));
  EXPECT_EQ(numero->GetCardinal(&d), 77u);
  EXPECT_EQ(drapeau->GetCardinal(&d), 0u);
  EXPECT_EQ(infos->StrContenuSimple(&d, mfRaw)[0], u"True");
  EXPECT_EQ(infos->StrContenuSimple(&d, mfRaw)[2], u"Lundi");
  const auto* jour = infos->GetInfoChamp(u"jour");
  EXPECT_TRUE(jour->CheckValue(&d));
  reinterpret_cast<uint8_t&>(d.jour) = 7;
  EXPECT_FALSE(jour->CheckValue(&d));
  EXPECT_TRUE(numero->CheckValue(&d));
}

struct TypeFiche {
  double date = 0;
  String nom;
  int32_t age = 0;
  TypeB b;
};
KZ_DECRIRE_ENREGISTREMENT(TypeFiche, KZ_CHAMP(date), KZ_CHAMP(nom), KZ_CHAMP(age), KZ_CHAMP(b))

TEST(ComparateurChamps, OrdersByEachEntryInTurnWithItsDirectionAndMarks) {
  const auto infos = CreerInfosChamps(TypeInfoDe<TypeFiche>());
  const std::vector<String> champs{u"!date", u"nom^"};
  const auto comparateur = TComparateurChamps::CreerDepuisChamps(champs, *infos);
  EXPECT_EQ(comparateur->ToString(), u"[!date, nom]");
  const TypeFiche ancien{1.0, u"Zoé", 0, {}};
  const TypeFiche recent{2.0, u"alice", 0, {}};
  const TypeFiche recentMaj{2.0, u"ALICE", 0, {}};
  const TypeFiche recentAccent{2.0, u"Élodie", 0, {}};
  EXPECT_EQ(comparateur->ComparerArticles(&recent, &ancien, 0), -1);
  EXPECT_EQ(comparateur->ComparerArticles(&recent, &recentMaj, 0), 0);
  EXPECT_EQ(comparateur->ComparerArticles(&recent, &recentAccent, 0), -1);
  const TypeFiche eAigu{2.0, u"ébène", 0, {}};
  const TypeFiche e{2.0, u"Ebene", 0, {}};
  EXPECT_EQ(comparateur->ComparerArticles(&eAigu, &e, 0), 0);
  const TypeFiche autreNom{2.0, u"zz", 0, {}};
  EXPECT_EQ(comparateur->ComparerArticles(&recent, &autreNom, 1), 0);  // level 1: date only
  EXPECT_EQ(comparateur->ComparerArticles(&recent, &autreNom, 0), -1);

  const std::vector<String> entier{u"age^"};  // "^" on a number changes nothing
  const TypeFiche jeune{0, u"", 3, {}};
  const TypeFiche vieux{0, u"", 30, {}};
  EXPECT_EQ(
      TComparateurChamps::CreerDepuisChamps(entier, *infos)->ComparerArticles(&jeune, &vieux, 0),
      -1);
}

TEST(ComparateurChamps, MissingFieldsAndTypesWithoutComparerAreRefused) {
  const auto infos = CreerInfosChamps(TypeInfoDe<TypeFiche>());
  const std::vector<String> absent{u"date", u"!inconnu^"};
  EXPECT_RAISES_MESSAGE(
      TComparateurChamps::CreerDepuisChamps(absent, *infos), EExceptionErreurCreationIndex,
      u"Erreur lors de la création de l'index : Champ \"inconnu\" inexistant ou infos RTTI non "
      u"renseignées ! : ");
  const std::vector<String> sansComparateur{u"b"};
  EXPECT_RAISES_MESSAGE(TComparateurChamps::CreerDepuisChamps(sansComparateur, *infos),
                        EExceptionErreurCreationIndex,
                        u"Erreur lors de la création de l'index : pas de comparateur pour le "
                        u"champ \"b\"");
  const std::vector<const TInfoChamp*> liste{infos->GetInfoChamp(u"age"), nullptr};
  const auto direct = TComparateurChamps::CreerDepuisInfosChamps(liste);
  EXPECT_EQ(direct->ToString(), u"[age, (nil)]");
  const TypeFiche x{0, u"", 1, {}};
  const TypeFiche y{0, u"", 2, {}};
  EXPECT_EQ(direct->ComparerArticles(&y, &x, 0), 1);
}

}  // namespace
