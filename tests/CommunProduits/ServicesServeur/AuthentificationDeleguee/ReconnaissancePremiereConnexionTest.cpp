/*
 * Checks a settings object for first-time sign-in through its XML form, its binary form, its
 * equality and the map it derives from filter values to user profiles. Nouvelle gives each test
 * its own objects, so nothing carries over from one test to the next. Attribute names and filter
 * lists are read as a whole, changed in a local copy and handed back through the setter. A change
 * to the defaults shows up in several tests, because they serve as the starting point throughout.
 */
#include "CommunProduits/ServicesServeur/AuthentificationDeleguee/ReconnaissancePremiereConnexion.h"

#include <gtest/gtest.h>

#include "tests/CommunProduits/Serialisation/OutilsFormateur.h"
#include "tests/CommunProduits/ServicesServeur/AuthentificationDeleguee/FauxDelegation.h"

namespace {

IPtr<IReconnaissancePremiereConnexion> Nouvelle() {
  return CreerReference<IReconnaissancePremiereConnexion, TReconnaissancePremiereConnexion>();
}

TEST(ReconnaissancePremiereConnexion, UnObjetNeufEcritSesValeursParDefaut) {
  TNoeudXml noeud = NouvelElement();
  // The comparison is on the full text, so it fixes the order of the elements as well as their
  // content. A list with no values is still written, as a self-closed element such as
  // FiltresInconnu.
  Nouvelle()->EcrireXml(noeud);
  EXPECT_EQ(TexteXml(noeud),
            "<Delegation><ModePremiereConnexion>RefuserAcces</ModePremiereConnexion>"
            "<NomAttributLogin>login</NomAttributLogin>"
            "<NomAttributCategories>categories</NomAttributCategories>"
            "<NomAttributNom>nom</NomAttributNom><NomAttributPrenom>prenom</NomAttributPrenom>"
            "<NomAttributDateNaissance>dateNaissance</NomAttributDateNaissance>"
            "<NomAttributCodePostal>codePostal</NomAttributCodePostal>"
            "<NomAttributIdProduit>idVornet</NomAttributIdProduit>"
            "<FiltresInconnu/><FiltresProfesseurs><Valeur>National_3</Valeur></FiltresProfesseurs>"
            "<FiltresEleves><Valeur>National_1</Valeur></FiltresEleves>"
            "<FiltresParents><Valeur>National_2</Valeur></FiltresParents>"
            "<FiltresMaitresDeStage/><FiltresInspecteurs><Valeur>National_7</Valeur>"
            "</FiltresInspecteurs><FiltresPersonnelsAdministratifs><Valeur>National_4</Valeur>"
            "<Valeur>National_5</Valeur><Valeur>National_6</Valeur>"
            "</FiltresPersonnelsAdministratifs><FiltresPersonnelsTechinques/>"
            "<IdentifiantIntegrateur>Aucun</IdentifiantIntegrateur></Delegation>\n");
}

TEST(ReconnaissancePremiereConnexion, LectureDUnElementIncomplet) {
  const auto reconnaissance = Nouvelle();
  // Missing elements are treated in two ways. A missing attribute name takes its default, so
  // auLogin reads "login", while a missing filter list becomes empty, so puEleves loses its
  // default National_1.
  reconnaissance->LireXml(ElementXml(
      "<D><ModePremiereConnexion>DoubleAuth</ModePremiereConnexion>"
      "<NomAttributNom>sn</NomAttributNom><FiltresParents><Valeur>P1</Valeur><Valeur>P2</Valeur>"
      "</FiltresParents><IdentifiantIntegrateur>Kosmos</IdentifiantIntegrateur></D>"));
  EXPECT_EQ(reconnaissance->GetModePremiereConnexion(), mpcDoubleAuth);
  EXPECT_EQ(reconnaissance->GetNomsAttributs()[auNom], u"sn");
  EXPECT_EQ(reconnaissance->GetNomsAttributs()[auLogin], u"login");
  const TypeFiltresCategories filtres = reconnaissance->GetFiltresCategories();
  EXPECT_TRUE(filtres[puEleves].Valeurs.empty());
  EXPECT_EQ(filtres[puParents].Valeurs, (std::vector<String>{u"P1", u"P2"}));
  EXPECT_EQ(reconnaissance->GetIdentifiantIntegrateur(), kIntegrateurKosmos);

  // The second read goes into the same object and must replace what the first one left. Both texts
  // differ from the written forms by case alone and are not recognised: "refuseracces" gives
  // mpcChercherParIdentite rather than the refusing mode, and "kosmos" gives kIntegrateurAucun.
  reconnaissance->LireXml(
      ElementXml("<D><ModePremiereConnexion>refuseracces</ModePremiereConnexion>"
                 "<IdentifiantIntegrateur>kosmos</IdentifiantIntegrateur></D>"));
  EXPECT_EQ(reconnaissance->GetModePremiereConnexion(), mpcChercherParIdentite);
  EXPECT_EQ(reconnaissance->GetIdentifiantIntegrateur(), kIntegrateurAucun);
}

TEST(ReconnaissancePremiereConnexion, UnNomVideReprendSaValeurParDefaut) {
  const auto reconnaissance = Nouvelle();
  TypeNomsAttributs noms = reconnaissance->GetNomsAttributs();
  // An empty name does not stay empty: it comes back as "nom", while the non-empty auPrenom set in
  // the same call is kept as given.
  noms[auNom] = u"";
  noms[auPrenom] = u"givenName";
  reconnaissance->SetNomsAttributs(noms);
  EXPECT_EQ(reconnaissance->GetNomsAttributs()[auNom], u"nom");
  EXPECT_EQ(reconnaissance->GetNomsAttributs()[auPrenom], u"givenName");
}

TEST(ReconnaissancePremiereConnexion, EgaliteSymetrique) {
  const auto a = Nouvelle();
  const auto b = Nouvelle();
  EXPECT_TRUE(a->EstEgal(b.get()));

  TypeNomsAttributs noms = b->GetNomsAttributs();
  noms[auCodePostal] = u"cp";
  b->SetNomsAttributs(noms);
  // Equality is asked from both sides here and below, since a comparison that walks the entries of
  // one object could give different answers when the roles are swapped.
  EXPECT_FALSE(a->EstEgal(b.get()));
  EXPECT_FALSE(b->EstEgal(a.get()));

  // Lists compared as multisets: [A, A] and [A, B] differ both ways; order does not count.
  struct Cas {
    std::vector<String> A, B;
    bool Egal;
  };
  // In the first case each value of [A, A] occurs in [A, B], so a plain inclusion test started
  // from x would wrongly report equality. The last case differs by length alone.
  for (const Cas& cas : {Cas{{u"A", u"A"}, {u"A", u"B"}, false},
                         Cas{{u"A", u"B"}, {u"B", u"A"}, true}, Cas{{u"A"}, {u"A", u"A"}, false}}) {
    const auto x = Nouvelle();
    const auto y = Nouvelle();
    TypeFiltresCategories filtres = x->GetFiltresCategories();
    filtres[puParents].Valeurs = cas.A;
    x->SetFiltresCategories(filtres);
    // The same local copy goes to y with just this list replaced, so the other lists are identical
    // and the parents list alone decides the result.
    filtres[puParents].Valeurs = cas.B;
    y->SetFiltresCategories(filtres);
    EXPECT_EQ(x->EstEgal(y.get()), cas.Egal);
    EXPECT_EQ(y->EstEgal(x.get()), cas.Egal);
  }
}

TEST(ReconnaissancePremiereConnexion, ProfilsParValeurDesDefauts) {
  const auto profils = Nouvelle()->ProfilsParValeur();
  for (const char16_t* valeur : {u"National_4", u"National_5", u"National_6"})
    EXPECT_EQ(profils.at(valeur), TypeProfilsUtilisateur({puPersonnelsAdministratifs}));
  EXPECT_EQ(profils.at(u"National_3"), TypeProfilsUtilisateur({puProfesseurs}));
  // The default lists hold National_1 to National_7 once each: three values for administrative
  // staff and one for each of four other profiles. The three empty lists add no key.
  EXPECT_EQ(profils.size(), 7u);
}

TEST(ReconnaissancePremiereConnexion, LaFormeBinaireSeRelit) {
  const auto source = Nouvelle();
  source->SetModePremiereConnexion(mpcChercherParIdProduit);
  source->SetIdentifiantIntegrateur(kIntegrateurKosmos);
  TPossede<TBinaryFormatter> ecrivain = NouveauFormateur();
  As<IFSTout>(source)->Serialiser(Binaire(ecrivain), TFSTout::Classe());

  const auto relue = Nouvelle();
  // A new object already holds the same default lists as the source. Emptying them first means
  // that the final comparison can succeed only if the lists really came from the bytes.
  relue->SetFiltresCategories({});
  TPossede<TBinaryFormatter> lecteur = FormateurSur(OctetsEcrits(Binaire(ecrivain)));
  As<IFSTout>(relue)->Deserialiser(Binaire(lecteur), TFSTout::Classe());
  EXPECT_TRUE(relue->EstEgal(source.get()));
  EXPECT_EQ(relue->GetFiltresCategories(), source->GetFiltresCategories());

  // A count that the bytes left cannot hold is refused before anything is allocated.
  TBytes octets = OctetsEcrits(Binaire(ecrivain));
  TPossede<TBinaryFormatter> hostile = FormateurSur(octets);
  IFormatter& f = Binaire(hostile);
  // Reads past the mode and the seven attribute names, so the stream then stands on the count that
  // opens the filter lists. Working out the offset this way avoids tying the test to the length of
  // the default names.
  f.GetMethodesParametrees().Lire<TypeModePremiereConnexion>();
  for (int i = 0; i < 7; ++i) f.LireChaine();
  const uint64_t position = f.GetFlux().Position();
  // Changes the top byte of a little-endian 32-bit count. A count of 0 becomes 0x7F000000, or
  // 2,130,706,432 entries, far more than the remaining bytes could hold.
  octets[position + 3] = 0x7F;
  TPossede<TBinaryFormatter> lecteurHostile = FormateurSur(octets);
  EXPECT_THROW(As<IFSTout>(Nouvelle())->Deserialiser(Binaire(lecteurHostile), TFSTout::Classe()),
               Exception);
}

}  // namespace
