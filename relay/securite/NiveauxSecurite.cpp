/*
 * Turns a level from 1 to 4 into settings read from constant tables and writes them into the
 * blacklist engine and the presence-request limits. The blacklist part works in two passes: the
 * level's own values first, then the limits, recomputed from the machine limit and the two modes.
 * The passes are linked by ALimiteMachine, which levels 2 to 4 overwrite and every other call only
 * reads.
 */
#include "relay/securite/NiveauxSecurite.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

using enum TypeGenreEntiteABlacklister;

// One column of the settings table per level, 1 to 4; level 1 disables the blacklist and keeps
// the other values.
struct TypeReglagesNiveau {
  bool Desactiver;
  int64_t DelaiDePermanence;
  int64_t DelaiSortieIp;
  int64_t DelaiSortieMachine;
  int32_t LimiteNombreEnregistrements;
  int32_t LimiteMachine;
  int32_t ValeurSortie;
};
// A level's row is at index level - 1. In the first row only the first two values are used,
// because AppliquerNiveauSecurite skips the others at level 1.
constexpr std::array<TypeReglagesNiveau, 4> kReglages{{
    {true, 3540000, 0, 0, 0, 0, 0},
    {false, 1860000, 119000, 59000, 1000, 500, 300},
    {false, 1860000, 119000, 59000, 1000, 300, 200},
    {false, 660000, 600000, 300000, 500, 300, 200},
}};

// The events in their order of declaration: machine, address, and per level 2 to 4 the points,
// a malus when positive, a bonus when negative.
struct TypeEvenementNiveau {
  const char16_t* Nom;
  bool Machine;
  bool Ip;
  std::array<int32_t, 3> Points;
};
// The points of Connexion and IdentificationMachine mirror each other: at level 4 the first costs
// an address 5 and the second gives 5 back. Keep the two rows in step when changing either.
constexpr std::array<TypeEvenementNiveau, 9> kEvenements{{
    {u"Connexion", false, true, {1, 2, 5}},
    {u"IdentificationMachine", false, true, {-1, -2, -5}},
    {u"Identification", true, true, {0, 0, 0}},
    {u"Authentification", true, true, {100, 100, 100}},
    {u"VerificationCodePIN", true, true, {100, 100, 100}},
    {u"VerificationCodeReinitPIN", true, true, {100, 100, 100}},
    {u"VerificationCodeSecuriteOTPMail", true, true, {100, 100, 100}},
    {u"VerificationCodeTOTP", true, true, {100, 100, 100}},
    {u"EchangeDonnées", true, true, {500, 500, 500}},
}};

// The product is computed in 64 bits and then capped, so 2147484 times 1000 gives 2147483647
// instead of overflowing. Only the upper bound is capped.
int32_t Multiplier(int32_t AValeur, int64_t AFacteur) {
  return static_cast<int32_t>(
      std::min<int64_t>(int64_t{AValeur} * AFacteur, std::numeric_limits<int32_t>::max()));
}

}  // namespace

void AppliquerNiveauSecurite(TBlackListageClientServeur& AMoteur, int32_t ANiveau,
                             int32_t& ALimiteMachine) {
  if (ANiveau >= kNiveauSecuriteMin && ANiveau <= kNiveauSecuriteMax) {
    const TypeReglagesNiveau& r = kReglages[ANiveau - 1];
    TypeReglagesBlackListage& reglages = AMoteur.Reglages();
    reglages.DesactiverLaBlackListe = r.Desactiver;
    reglages.DelaiDePermanenceDansLaBlackListe = r.DelaiDePermanence;
    // Level 1 leaves the delays, exit values and limits of the previous level in place,
    // ALimiteMachine included.
    if (ANiveau > kNiveauSecuriteMin) {
      AMoteur.SetDelaiSortieBlackList(EntiteIP, r.DelaiSortieIp);
      AMoteur.SetDelaiSortieBlackList(EntiteMachine, r.DelaiSortieMachine);
      reglages.LimiteNombreEnregistrementBlackList = r.LimiteNombreEnregistrements;
      ALimiteMachine = r.LimiteMachine;
      AMoteur.SetValeurSortieBlacklistage(EntiteIP, r.ValeurSortie);
      AMoteur.SetValeurSortieBlacklistage(EntiteMachine, r.ValeurSortie);
    }
    for (const TypeEvenementNiveau& e : kEvenements) {
      // Level 3 reads Points[1]. Level 1 must not reach the array, as its index would be -1; it
      // declares the events with zero points instead.
      const int32_t points = ANiveau == kNiveauSecuriteMin ? 0 : e.Points[ANiveau - 2];
      // The signed value is split into two unsigned ones: -2 becomes malus 0 and bonus 2, and 5
      // becomes malus 5 and bonus 0.
      AMoteur.DeclarerEvenement(e.Nom, e.Machine, e.Ip, static_cast<uint32_t>(std::max(points, 0)),
                                static_cast<uint32_t>(std::max(-points, 0)));
    }
  }

  const TypeReglagesBlackListage& reglages = AMoteur.Reglages();
  int32_t limiteIp = ALimiteMachine;
  if (reglages.ModeBlackListageMachine) {
    limiteIp = Multiplier(ALimiteMachine, 10);
  } else {
    // This overwrites the address's own delay and exit value, so when the machine mode comes back,
    // only a pass with a level from 2 to 4 writes them again.
    AMoteur.SetDelaiSortieBlackList(EntiteIP, AMoteur.GetDelaiSortieBlackList(EntiteMachine));
    AMoteur.SetValeurSortieBlacklistage(EntiteIP,
                                        AMoteur.GetValeurSortieBlacklistage(EntiteMachine));
  }
  // The factor is applied after the tenfold one. With a machine limit of 500 and both modes on,
  // the address limit is 500 x 10 x 1000 = 5000000 and the machine limit 500000.
  const int64_t facteur = reglages.ModePasDeBlacklistage ? 1000 : 1;
  AMoteur.SetLimiteBlackListage(EntiteIP, Multiplier(limiteIp, facteur));
  AMoteur.SetLimiteBlackListage(EntiteMachine, Multiplier(ALimiteMachine, facteur));
}

void AppliquerLimitationDemandeDePresence(TLimitationDemandeDePresence& ALimitation,
                                          int32_t ANiveau) {
  constexpr std::array<std::array<uint32_t, 2>, 4> kLimites{
      {{1000, 0}, {200, 5}, {100, 20}, {50, 30}}};
  // The test must come before the table is read, since the level is used as an index.
  if (ANiveau < kNiveauSecuriteMin || ANiveau > kNiveauSecuriteMax) return;
  ALimitation.SetLimites(kLimites[ANiveau - 1][0], kLimites[ANiveau - 1][1]);
}
