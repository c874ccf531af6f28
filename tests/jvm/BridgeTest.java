// Loads libbrindlewick.so into a real JVM and checks both directions of the bridge.
import com.quovana.utils.JNIManager;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.List;
import java.util.regex.Matcher;
import java.util.regex.Pattern;

public class BridgeTest {
    static int failures = 0;

    static void check(boolean ok, String what) {
        if (!ok) {
            failures++;
            System.out.println("FAIL: " + what);
        } else {
            System.out.println("ok: " + what);
        }
    }

    static void checkEq(Object expected, Object actual, String what) {
        check(expected.equals(actual), what + " (expected <" + expected + ">, got <" + actual + ">)");
    }

    static long field(String doc, String key) {
        Matcher m = Pattern.compile("\"" + key + "\":(\\d+)").matcher(doc);
        if (!m.find()) throw new IllegalStateException("no " + key + " in " + doc);
        return Long.parseLong(m.group(1));
    }

    static String saveFile(Path p) throws Exception {
        return Files.exists(p) ? new String(Files.readAllBytes(p), StandardCharsets.UTF_8) : "";
    }

    static List<String> newCalls(int from) {
        synchronized (JNIManager.class) {
            return List.copyOf(JNIManager.calls.subList(from, JNIManager.calls.size()));
        }
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        System.load(args[1]);
        Path save = Path.of(System.getenv("BRINDLEWICK_WRITABLE"), "playerInfomation.json");

        // Outgoing: each form arrives at its own method with its values, texts intact.
        String text = "Stage \u00e9\u00e8 \uD83D\uDE00 \u0000end";
        int mark = JNIManager.calls.size();
        String answers = BridgeProbe.sendEveryForm(text);
        checkEq(List.of("sendInt 30", "sendAll 31 " + text, "sendTwoInt 17 3", "sendThreeInt 32 12 2",
                        "sendIntStringInt 32 " + text + " 7", "ump_consentRequest", "ump_showPrivacyOptions",
                        "send", "sendString " + text, "getLanguge", "getVersion", "ump_getConsentOn",
                        "ump_getConsentProcessEnd"),
                newCalls(mark), "outgoing forms, signatures and values");
        // getInt/getString do not exist on the class: their defaults.
        checkEq("ko|9.8.7|on|end|-999|", answers, "query answers");

        mark = JNIManager.calls.size();
        checkEq("9.8.7", BridgeProbe.sendFromNativeThread(32), "query from a native thread");
        checkEq(List.of("sendIntStringInt 32 from thread 1", "getVersion"), newCalls(mark),
                "send from a native thread");

        mark = JNIManager.calls.size();
        checkEq("||off|running|-999|", BridgeProbe.queryMissing(), "missing class gives the defaults");
        checkEq(List.of(), newCalls(mark), "missing class sends nothing");

        // Incoming.
        String before = BridgeProbe.playerDocument();
        long gold = field(before, "gold");
        JNIManager.receiveII(17, 3);
        String after = BridgeProbe.playerDocument();
        checkEq(gold + 3600, field(after, "gold"), "17 with 3 adds 3600");
        checkEq(gold + 3600, field(saveFile(save), "gold"), "17 with 3 is saved");

        String doc = BridgeProbe.playerDocument();
        JNIManager.receiveII(17, 6);
        JNIManager.receiveII(17, -1);
        JNIManager.receiveII(18, 3);
        JNIManager.receive(17);
        JNIManager.receive(99);
        checkEq(doc, BridgeProbe.playerDocument(), "17 with 6 or -1, and unknown codes, change nothing");

        String fileBefore = saveFile(save);
        JNIManager.receiveIS(5, "-1");
        checkEq(doc, BridgeProbe.playerDocument(), "5 with \"-1\" adds nothing");
        JNIManager.receiveIS(5, null);
        JNIManager.receiveIS(27, null);
        JNIManager.receiveIS(16, null);
        JNIManager.callbackAchievement(null);
        checkEq(doc, BridgeProbe.playerDocument(), "null texts are ignored");
        JNIManager.receiveIS(5, "120");
        checkEq(field(doc, "gold") + 120, field(BridgeProbe.playerDocument(), "gold"), "5 with \"120\" adds 120");
        checkEq(fileBefore, saveFile(save), "a reward answer does not save by itself");

        // Restore documents: equal version ignored, newer adopted in memory only, next save is v + 1.
        long v = field(BridgeProbe.playerDocument(), "saveVersion");
        String same = "{\"saveVersion\":" + v + ",\"gold\":1}";
        JNIManager.receiveIS(27, same);
        check(field(BridgeProbe.playerDocument(), "gold") != 1, "27 with an equal version is ignored");
        String newer = "{\"saveVersion\":" + (v + 5) + ",\"gold\":777,\"uuid\":\"X\"}";
        JNIManager.receiveIS(27, newer);
        String adopted = BridgeProbe.playerDocument();
        checkEq(777L, field(adopted, "gold"), "27 with a newer version is adopted");
        checkEq(v + 5, field(adopted, "saveVersion"), "adopted version");
        checkEq(fileBefore, saveFile(save), "27 writes nothing");
        BridgeProbe.save();
        checkEq(v + 6, field(saveFile(save), "saveVersion"), "the next save writes its version + 1");
        checkEq(777L, field(saveFile(save), "gold"), "the next save writes the adopted gold");

        // Sign-in, then the platform reports a plain achievement unlocked.
        JNIManager.receive(19);
        check(BridgeProbe.playerDocument().contains("\"signIn\":true"), "19 signs in");
        JNIManager.callbackAchievement("bwgs_achievement_8");
        check(saveFile(save).contains("\"achiCheck\":[false,false,false,false,false,false,false,false,true]"),
              "achievement callback marks slot 8 and saves");
        JNIManager.receive(20);
        check(BridgeProbe.playerDocument().contains("\"signIn\":false"), "20 signs out");

        // The cross-promotion's entry points: an installed package is noted, missing texts are ignored.
        com.quovana.plugins.MoreManager.NativeInstallPackage("com.example.one");
        com.quovana.plugins.MoreManager.NativeInstallPackage(null);
        checkEq("com.example.one", BridgeProbe.installedPackages(), "the installed package is noted once");
        com.quovana.plugins.MoreManager.NativeMoreSet(null, null, null, null, null, 0, 0);
        com.quovana.plugins.MoreManager.NativeMoreSet("NO_SUCH_KEY", "webp", "KR", "own", "fifth", 1, 0);

        if (failures > 0) {
            System.out.println(failures + " check(s) failed");
            System.exit(1);
        }
        System.out.println("all bridge checks passed");
    }
}
