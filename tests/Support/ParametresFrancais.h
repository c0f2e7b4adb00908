#pragma once

#include "CommunProduits/Base/ParametresRegionaux.h"

// French settings: decimal comma, no-break space between thousands, "1 234,50 €", "14/12/2026",
// "lun." and "lundi", "mars", "févr.".
inline TParametresRegionaux ParametresFrancais() {
  TParametresRegionaux p;
  p.SeparateurDecimal = u',';
  p.SeparateurMilliers = u'\u00A0';
  p.SymboleMonetaire = u"€";
  p.FormatMonetaire = 3;
  p.FormatDateCourte = u"dd/MM/yyyy";
  p.NomsJoursCourts = {u"dim.", u"lun.", u"mar.", u"mer.", u"jeu.", u"ven.", u"sam."};
  p.NomsJoursLongs = {u"dimanche", u"lundi",    u"mardi", u"mercredi",
                      u"jeudi",    u"vendredi", u"samedi"};
  p.NomsMoisLongs = {u"janvier", u"février", u"mars",      u"avril",   u"mai",      u"juin",
                     u"juillet", u"août",    u"septembre", u"octobre", u"novembre", u"décembre"};
  p.NomsMoisCourts = {u"janv.", u"févr.", u"mars",  u"avr.", u"mai",  u"juin",
                      u"juil.", u"août",  u"sept.", u"oct.", u"nov.", u"déc."};
  return p;
}

// Makes AParametres the process-wide settings for a scope and puts the previous ones back.
class TParametresRegionauxInjectes {
 public:
  explicit TParametresRegionauxInjectes(const TParametresRegionaux& AParametres)
      : FPrecedents(ParametresRegionaux()) {
    DefinirParametresRegionaux(AParametres);
  }
  ~TParametresRegionauxInjectes() { DefinirParametresRegionaux(FPrecedents); }
  TParametresRegionauxInjectes(const TParametresRegionauxInjectes&) = delete;
  TParametresRegionauxInjectes& operator=(const TParametresRegionauxInjectes&) = delete;

 private:
  TParametresRegionaux FPrecedents;
};
