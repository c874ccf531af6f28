// Stand-in for the app's cross-promotion plugin class: only its two entry points into the game.
package com.quovana.plugins;

public class MoreManager {
    public static native void NativeMoreSet(String idKey, String imgType, String country, String ownId, String fifth,
                                            int layout, int noPage);
    public static native void NativeInstallPackage(String packageName);
}
