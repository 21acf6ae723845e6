package com.sniperstudio.sniper;

import android.content.Intent;
import android.net.Uri;

import androidx.core.content.FileProvider;

import org.libsdl.app.SDLActivity;

import java.io.File;

/**
 * The game's activity: SDL's activity, which loads libSDL2.so and the game's libmain.so and runs the
 * game's SDL_main on its own thread, plus the one thing the game asks of Android that SDL does not
 * give: sharing a picture with another app.
 */
public class SniperActivity extends SDLActivity {

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    /**
     * Offers a picture (a file under the app's cache folder, in shared/) and a line of text to the
     * apps that take them. Called from the game's thread through JNI; returns false if the file is
     * not there.
     */
    public static boolean sharePicture(String path, String text) {
        final SDLActivity activity = (SDLActivity) getContext();
        final File file = new File(path);
        if (activity == null || !file.isFile()) {
            return false;
        }
        final Uri uri = FileProvider.getUriForFile(activity, activity.getPackageName() + ".files", file);
        final Intent send = new Intent(Intent.ACTION_SEND);
        send.setType("image/png");
        send.putExtra(Intent.EXTRA_STREAM, uri);
        send.putExtra(Intent.EXTRA_TEXT, text);
        send.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
        final Intent chooser = Intent.createChooser(send, activity.getString(R.string.share_title));
        activity.runOnUiThread(() -> activity.startActivity(chooser));
        return true;
    }
}
