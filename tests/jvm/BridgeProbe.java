// Native helpers of the JVM test: drive the game's outgoing calls and read its player record.
public class BridgeProbe {
    // Sends one message of each form and the queries; returns the query answers joined by '|'.
    public static native String sendEveryForm(String text);
    // The same sends from a native thread the VM has never seen.
    public static native String sendFromNativeThread(int code);
    // The player record as the save document it would write.
    public static native String playerDocument();
    public static native void save();
    // Answers of the queries after the bridge class's methods have been made unreachable.
    public static native String queryMissing();
    // The packages the cross-promotion has been told are installed, joined by '|'.
    public static native String installedPackages();
}
