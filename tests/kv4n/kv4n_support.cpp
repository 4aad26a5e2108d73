/*
 * Writes the text inputs of a small groundwater strip and its transport model into a test folder,
 * then runs both models on them. A test writes the strip and the transport files first and then
 * calls one of the two runners, which reset the modules, so state set in them beforehand does not
 * count. Both runners hand back the stop status instead of ending the test program.
 */
#include "kv4n/kv4n_support.h"

#include <sstream>

#include "karstel/framework/karstel_reset.h"
#include "karstel/framework/qlnk_karstel.h"
#include "kv4n/kv4n_setup.h"
#include "linkage/qlnk_karstel_day.h"

namespace kv4n_test {

void write_strip(const test_support::TestFolder& f, const Strip& s) {
  const int ncol = static_cast<int>(s.delr.size());
  std::ostringstream dis, bas;
  dis << "# strip\n1 1 " << ncol << " 1 4 2\n0\nINTERNAL 1.0 (FREE) -1\n";
  for (float w : s.delr) dis << w << " ";
  // The period's length and its number of steps are the same number, which makes the steps daily:
  // 60 days give "60.0 60 1.0 SS".
  dis << "\nCONSTANT 10.0\nCONSTANT 100.0\nCONSTANT 0.0\n" << s.days << ".0 " << s.days << " 1.0 SS\n";
  bas << "# fixed heads at both ends\nFREE\nINTERNAL 1 (FREE) -1\n";
  for (int j = 1; j <= ncol; ++j) bas << (j == 1 || j == ncol ? -1 : 1) << " ";
  bas << "\n-999.0\nINTERNAL 1.0 (FREE) -1\n";
  // Inner cells start at the mean of the two end heads, 40 for the default 50 and 30.
  for (int j = 1; j <= ncol; ++j)
    bas << (j == 1 ? s.head_first : j == ncol ? s.head_last : 0.5f * (s.head_first + s.head_last)) << " ";
  bas << "\n";
  f.put("dis.txt", dis.str());
  f.put("bas.txt", bas.str());
  f.put("lpf.txt", "# confined\n0 -1.0E30 0\n0\n2\n1.0\n0\n0\nCONSTANT " + std::to_string(s.hk) + "\nCONSTANT 1.0\n");
  f.put("oc.txt", "# nothing printed\nPERIOD 1 STEP 1\n");
  f.put("pcg.txt", "# pcg\n100 50 1\n1.0E-7 1.0E-5 1.0 1 0 0 1.0\n");
  f.put("karstel.nam",
        "# strip\nLIST 7 karstel.lst\nBAS6 8 bas.txt\nDIS 9 dis.txt\nOC 10 oc.txt\nLPF 11 lpf.txt\nPCG 12 pcg.txt\n");
}

// The name file is always written with the same seven names, even when a text is empty; a test
// that needs another list overwrites it afterwards.
void write_transport(const test_support::TestFolder& f, const Transport& t) {
  f.put("karstel_zt.nam", "btn.txt\nadv.txt\ndsp.txt\nssm.txt\nrct.txt\ngcg.txt\nkv4n.lst\n");
  f.put("btn.txt", t.btn);
  f.put("adv.txt", t.adv);
  f.put("dsp.txt", t.dsp);
  f.put("ssm.txt", t.ssm);
  f.put("rct.txt", t.rct);
  f.put("gcg.txt", t.gcg);
}

std::string btn_text(const std::string& switches, const std::vector<int>& status,
                     const std::vector<std::vector<float>>& conc, float porosity, int nmobile) {
  std::ostringstream b;
  const int ns = static_cast<int>(conc.size());
  // A negative nmobile, the default, makes every species mobile.
  b << "basic transport\n" << switches << "\ntitle\n" << ns << " " << (nmobile < 0 ? ns : nmobile) << "\noutput\n0\nspecies\n";
  for (int s = 1; s <= ns; ++s) b << "'species " << s << "' 1 1\n";
  b << "d m g\nporosity\n0 " << porosity << "\nstatus\n";
  for (int v : status) b << v << " ";
  b << "\nconcentrations\n";
  for (int s = 0; s < ns; ++s) {
    b << "species" << s + 1 << "\nlayer1\n";
    for (float c : conc[static_cast<std::size_t>(s)]) b << c << " ";
    b << "\n";
  }
  return b.str();
}

int run_days(int days, const std::function<void(int)>& after_day) {
  reset_karstel_modules();
  // A stop inside any call leaves the loop at once, so after_day is not called for the day that
  // stopped, and a caller collecting values gets fewer than `days` of them.
  return test_support::stop_status([&] {
    qlnk_karstel_setup();
    kv4n_initialize();
    for (int day = 1; day <= days; ++day) {
      qlnk_karstel_step();
      if (after_day) after_day(day);
    }
  });
}

int set_up() {
  reset_karstel_modules();
  return test_support::stop_status([] {
    qlnk_karstel_setup();
    kv4n_initialize();
  });
}

}  // namespace kv4n_test
