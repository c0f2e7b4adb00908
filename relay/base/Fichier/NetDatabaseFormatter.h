#pragma once

#include <cstdint>

#include "relay/base/Fichier/NetFormatter.h"
#include "relay/base/Fichier/SqueletteNetFichier.h"

class TArrayOfString;

// Messages of the reads that fail (EExceptionLectureStream) or skip a section (non-fatal).
inline constexpr char16_t kMessageSignatureInconnue[] = u"Erreur lecture Entete Signature inconnue";
inline constexpr char16_t kMessageCanaryBloc[] = u"Canary bloc chiffrement non vérifié";
inline constexpr char16_t kMessageVersionNonRaisonnable[] =
    u"Erreur lecture Entete version non raisonnable";
inline constexpr char16_t kMessageSignatureParametres[] = u"Signature parametres incorrecte";
inline constexpr char16_t kMessageTailleParametres[] = u"Problème taille lue et écrite";
inline constexpr char16_t kMessageTailleNetDonnee[] =
    u"Différence de taille écrite et lue de la netdonnee %s";
inline constexpr char16_t kMessageNombreTables[] =
    u"Nombre de tables lues inférieur au nombre de tables écrites";
inline constexpr char16_t kMessageNetDonneeInconnue[] =
    u"La netdonnee %s est écrite dans le fichier mais n'est plus connue (peut-être normal)";
inline constexpr char16_t kMessageLectureCommande[] = u"LireCommande %s : Erreur chargement";
inline constexpr char16_t kMessageCopieSqueletteAncienne[] =
    u"Copie par squelette impossible : fichier de version antérieure à 1.6";

// The format of database files (FormatFichierNet.h): writes version 1.6, reads 1.0 to 1.6. Every
// section's payload is read through a window of its declared length, so that nothing inside
// reaches the next section and every count inside is bounded by the section.
class TNetDatabaseFormatter : public TNetFormatter {
 public:
  KZ_CLASSE(TNetDatabaseFormatter, TNetFormatter)

  // The format's class reference.
  static const TNetFormatterClass& Format();

  using TNetFormatter::TNetFormatter;

  IPtr<IResultat> LireEnteteFichier(uint8_t AModeRenouvellement, bool AEnteteSeulement) override;
  // True when a "DATA" section follows (its marker consumed); at the end of the sections, the
  // count of those read must be the header's.
  bool DonneeSuivante() override;
  IPtr<IResultat> LireDonnee(IPtr<INetDonnee>& ADonnee) override;
  IPtr<IResultat> EcrireEntete(uint8_t AMode, TDateTime ADateLimite) override;
  IPtr<IResultat> EcrireDonnee(INetDonnee& ADonnee) override;
  bool CommandeSuivante() override;
  // Only a class stored under a command alias is built: any other name raises before anything
  // is made (EInvalidCast), which fails the read with kMessageLectureCommande.
  IPtr<IResultat> LireCommandeSuivante(TObjetPossede& ACommande) override;
  // Any failure raises EExceptionEcritureCommande.
  IPtr<IResultat> EcrireCommande(TCommandeModification& ACommande) override;
  // A command class is written under its alias.
  void EcrireMetaInfo(IMetaInfo* AMetaInfo) override;
  bool InfosEntete(TypeVersion& AVersion,
                   IPtr<IGestionSecretChiffrementSymetrique>& AGestion) override;

  // NetDatabaseFormatterSquelette.cpp. The map of this stream, read from its start with renewal
  // mode 0, the position restored; ADecoupeur, when given, cuts the parameters and each data
  // section. Read errors are those of a read.
  std::unique_ptr<TSqueletteNetFichier> ConstruireSquelette(
      const IPtr<IDecoupeurDonneesBrutes>& ADecoupeur);
  // Writes on ACible's stream the headers and the elements of ASquelette of the kinds in AGenres
  // (every kind when empty), leaving out the data sections named in ANomsExclus, each copied from
  // this stream (position restored) under a ciphering block rebuilt from the same secret.
  // EExceptionEcritureFichier for a file before 1.6 (such a copy could not be read back), and
  // "Taille écrite non valide" for a short copy.
  void EcrireDepuisSquelette(TSqueletteNetFichier& ASquelette, TNetFormatter& ACible,
                             TArrayOfString& ANomsExclus, TypeGenresElementSquelette AGenres);

  TypeProduitMorvane ProduitLu() const { return FProduit; }
  uint8_t GenreLu() const { return FGenre; }
  TypePaysDistribution PaysLu() const { return FPays; }
  uint32_t FlagsLus() const { return FFlags; }
  const String& IdentifiantLu() const { return FIdentifiant; }
  int32_t NombreNetDonneesLu() const { return FNombreNetDonnees; }

 protected:
  ~TNetDatabaseFormatter() override = default;

 private:
  void LireAncienneIdentite();
  void LireIdentite();
  void LireEnteteNetBase(size_t ATaille);
  void LireParametres();
  // Moves past a section of ATaille bytes, checked against the bytes left.
  void SauterSection(int32_t ATaille, const String& AMessageTaille);
  // Reads ATaille bytes from the position with ALire, through a window read by a TLecteur, then
  // checks they were all read and moves past them; any failure inside raises AMessageTaille.
  template <class TLecteur = TBinaryFormatter, class F>
  void LireSection(int32_t ATaille, const String& AMessageTaille, F&& ALire);

  uint8_t FSousVersion = 0;
  TypeProduitMorvane FProduit = TypeProduitMorvane::PKW_NONASSIGNE;
  uint8_t FGenre = kGenreApplicationIndefini;
  TypePaysDistribution FPays = TypePaysDistribution::FRANCE;
  TypeVersion FVersion;
  int32_t FNombreNetDonnees = 0;
  uint32_t FFlags = 0;
  String FIdentifiant;
  IPtr<IGestionSecretChiffrementSymetrique> FGestion;
  int32_t FNombreDonneesLues = 0;
};
